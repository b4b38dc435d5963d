#include "codegen/ObjectValues.h"

#include "codegen/FontResources.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/GenerationRun.h"
#include "codegen/ResourceInventory.h"
#include "diagram/DiagramTypes.h"
#include "model/objects/DisplayObjects.h"
#include "model/settings/TargetConfig.h"
#include "model/Screen.h"

#include <algorithm>

namespace pw {

namespace {

// A grid of no size would divide by zero; such a grid means one unit per pixel.
double UsableGrid(double grid)
{
    return grid > 0 ? grid : 1.0;
}

// The unrounded snap-grid width of the current screen (what the designer snaps to), or the run's
// rounded divisor when there is no current screen.
double CurrentGridWidth(const GeneratorState& g)
{
    if (g.Project) {
        const TMyScreen* current = g.Project->CurrentScreen();
        if (current && current->Diagram)
            return UsableGrid(current->Diagram->Grid.SizeX);
    }
    return UsableGrid(g.GridSizeX);
}

} // namespace

int ToDisplayX(const GeneratorState& g, double designValue)
{
    return RoundHalfEven(designValue / UsableGrid(g.GridSizeX));
}

int ToDisplayY(const GeneratorState& g, double designValue)
{
    return RoundHalfEven(designValue / UsableGrid(g.GridSizeY));
}

int CircleRadius(const GeneratorState& g, double designWidth)
{
    return RoundHalfEven(designWidth / CurrentGridWidth(g)) / 2;
}

int OwnerScreenID(const GeneratorState& g, const QString& screenName)
{
    for (const TMyScreen* screen : g.Screens) {
        if (screen->Name == screenName)
            return GetScreenID(g, screen);
    }
    return 0;
}

QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString TextAlignName(int align)
{
    switch (align) {
    case _taLeft: return QStringLiteral("_taLeft");
    case _taCenter: return QStringLiteral("_taCenter");
    case _taRight: return QStringLiteral("_taRight");
    default: return {};
    }
}

QString AddressPrefix(int language)
{
    return language == LanguageC ? QStringLiteral("&") : QStringLiteral("@");
}

namespace {

// Every captioned object asks for its font, so the list is indexed once per change rather than
// searched per object. Object names hold no comma: the name is what stands before the first one.
const QHash<QString, QString>& FontUsageByObject(const GeneratorState& g)
{
    GeneratorState::FontUsageIndex& index = g.FontUsageLookup;
    if (index.Source.constData() == g.FontUsageList.constData() && index.Source.size() == g.FontUsageList.size())
        return index.ByObject;
    if (index.Source != g.FontUsageList) {
        index.ByObject.clear();
        for (const QString& entry : g.FontUsageList) {
            const qsizetype comma = entry.indexOf(u',');
            if (comma > 0)
                index.ByObject.insert(entry.left(comma), entry.mid(comma + 1).left(255).trimmed());
        }
    }
    // Share the list the index was checked against, so that the next lookups see it is the same
    // list without comparing it line by line.
    index.Source = g.FontUsageList;
    return index.ByObject;
}

} // namespace

QString ObjectFontIdentifier(const GeneratorState& g, const QString& objectName)
{
    const QString identifier = FontUsageByObject(g).value(objectName);
    // An entry that still reads "face,size,style" names a font that was not converted.
    if (!IsResourceIdentifier(identifier))
        return {};
    return MapDefaultFontName(g, identifier);
}

QString ImagePictureIdentifier(const GeneratorState& g, const TDgrImage& image)
{
    if (image.PicturePath.isEmpty() || !g.ProjectImages)
        return {};
    return g.ProjectImages->GetImageIdentifier(image.PicturePath);
}

QString ResourceReference(const GeneratorState& g, const QString& identifier, const QString& prefix)
{
    if (identifier.isEmpty())
        return QStringLiteral("0");
    if (g.target().Resources.External)
        return identifier;
    return prefix + identifier;
}

QString LabelFontColor(const GeneratorState& g, const TDgrLabel& label)
{
    const int code = label.FontColorCode();
    const bool clear = code == 0 || code == 3;
    const int family = g.target().ControllerFamily();
    if (family == 1 || family == 4)
        return clear ? QStringLiteral("0") : QString::number(code);
    return g.Names.LibPrefix + (clear ? QStringLiteral("_BLACK") : QStringLiteral("_WHITE"));
}

QString EventValue(const QString& routineName)
{
    return routineName.isEmpty() ? QStringLiteral("0") : routineName;
}

std::array<QString, 4> EventRoutinesOf(const DisplayObject& object)
{
    return {object.OnUp, object.OnDown, object.OnClick, object.OnPress};
}

const std::array<QString, 4>& EventPtrFieldNames()
{
    static const std::array<QString, 4> names = {QStringLiteral("OnUpPtr"), QStringLiteral("OnDownPtr"),
                                                 QStringLiteral("OnClickPtr"), QStringLiteral("OnPressPtr")};
    return names;
}

bool HasEventFields(const DisplayObject& object)
{
    return object.Kind() != ObjectKind::Line && object.Kind() != ObjectKind::ProgressBar;
}

QString EventPtrValue(int language, const QString& routineName)
{
    return language != LanguageC && !routineName.isEmpty() ? u'@' + routineName : EventValue(routineName);
}

namespace {

// "<indent><object><dot><field><blanks><operator><value><end>" built in one piece in line: the
// generator writes such a line for every field of every object, and a sum of pieces makes a string
// of each step.
void Assignment(QString& line, int language, QStringView objectName, QLatin1StringView dot, QStringView field,
                qsizetype blanks, QLatin1StringView op, QStringView value)
{
    const QLatin1StringView indent(language == LanguagePascal ? "    " : "  ");
    const bool ended = language != LanguageBasic;
    line.resize(indent.size() + objectName.size() + dot.size() + field.size() + blanks + op.size() + value.size() +
                (ended ? 1 : 0));
    char16_t* at = reinterpret_cast<char16_t*>(line.data());
    const auto put = [&at](auto piece) {
        if constexpr (std::is_same_v<decltype(piece), QStringView>)
            at = std::copy_n(piece.utf16(), piece.size(), at);
        else
            at = std::copy_n(piece.data(), piece.size(), at); // ASCII
    };
    put(indent);
    put(objectName);
    put(dot);
    put(field);
    at = std::fill_n(at, blanks, u' ');
    put(op);
    put(value);
    if (ended)
        *at = u';';
}

} // namespace

void SetAssignmentLiteral(QString& line, int language, QStringView objectName, QStringView fieldAndOperator,
                          QStringView value)
{
    Assignment(line, language, objectName, {}, fieldAndOperator, 0, {}, value);
}

void SetAssignmentLine(QString& line, int language, QStringView objectName, QStringView field, QStringView value)
{
    // ".Field" padded to its column.
    const qsizetype column = language == LanguageC ? 17 : 21;
    const QStringView name =
        language == LanguageBasic && field == QLatin1String("Left") ? QStringView(u"Left_") : field;
    Assignment(line, language, objectName, QLatin1StringView("."), name,
               std::max<qsizetype>(0, column - 1 - name.size()),
               QLatin1StringView(language == LanguagePascal ? ":= " : "= "), value);
}

QString AssignmentLiteral(int language, QStringView objectName, QStringView fieldAndOperator, QStringView value)
{
    QString line;
    SetAssignmentLiteral(line, language, objectName, fieldAndOperator, value);
    return line;
}

QString AssignmentLine(int language, QStringView objectName, QStringView field, QStringView value)
{
    QString line;
    SetAssignmentLine(line, language, objectName, field, value);
    return line;
}

} // namespace pw
