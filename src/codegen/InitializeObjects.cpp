#include "codegen/InitializeObjects.h"

#include "codegen/EventRoutines.h"
#include "codegen/GeneratedFile.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/ObjectValues.h"
#include "model/objects/DisplayObjects.h"
#include "model/Screen.h"

#include <algorithm>
#include <charconv>

namespace pw {

namespace {

// ----- screen tables --------------------------------------------------------------------------------

// "." + field padded so that the operators line up; the radio-button and progress-bar fields are
// two characters wider, as they always were.
QString TableField(const QString& field)
{
    const bool wide =
        field.startsWith(QLatin1String("RadioButtons")) || field.startsWith(QLatin1String("ProgressBars"));
    return (u'.' + field).leftJustified(wide ? 29 : 27, u' ');
}

QString TableLine(int language, const QString& screenName, const QString& field, const QString& value)
{
    switch (language) {
    case LanguageC: return QStringLiteral("  ") + screenName + TableField(field) + QStringLiteral("= ") + value + u';';
    case LanguagePascal:
        return QStringLiteral("    ") + screenName + TableField(field) + QStringLiteral(":= ") + value + u';';
    default: return QStringLiteral("  ") + screenName + TableField(field) + QStringLiteral("= ") + value;
    }
}

// The decimal digits of value in buffer, as QString::number writes them.
QStringView IntegerText(int value, char16_t (&buffer)[12])
{
    char digits[12];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const qsizetype size = end - digits;
    std::copy(static_cast<const char*>(digits), end, buffer);
    return QStringView(buffer, size);
}

// ----- one object's block ------------------------------------------------------------------------------

enum class AlignForm {
    Button,      // Button, Circle Button (and in C the Rounded Button): three alignments
    RoundButton, // Rounded Button in Pascal and Basic
    Side,        // CheckBox, RadioButton: left and right only
};

class InitBlock {
public:
    // ownerScreenId is what OwnerScreenID gives for screenName, asked only with static screens.
    InitBlock(const GeneratorState& g, const QString& screenName, int ownerScreenId, const DisplayObject& object,
              int order)
        : m_g(g), m_language(g.Language()), m_object(object), m_name(object.control().Name)
    {
        m_lines.reserve(32);
        m_lines.append(QString());
        if (g.HasStaticScreens)
            Set(u"OwnerScreenID", ownerScreenId);
        else if (m_language == LanguageC)
            Set(u"OwnerScreen", QString(u'&' + screenName));
        else
            Set(u"OwnerScreenAddress", QString(u'@' + screenName));
        Set(u"Order", order);
    }

    bool IsC() const { return m_language == LanguageC; }
    bool IsPascal() const { return m_language == LanguagePascal; }

    void Set(QStringView field, QStringView value) { m_lines.append(AssignmentLine(m_language, m_name, field, value)); }
    void Set(QStringView field, int value)
    {
        char16_t digits[12];
        Set(field, IntegerText(value, digits));
    }
    void SetFlag(QStringView field, bool value) { Set(field, Flag(value)); }

    // A line whose field part does not follow the column rule: the field padded to `width`.
    void SetWide(QStringView field, int width, QStringView value)
    {
        QString part;
        part.reserve(std::max<qsizetype>(width, field.size() + 1) + 3);
        part += u'.';
        part += field;
        part.resize(std::max<qsizetype>(width, part.size()), u' ');
        part += IsPascal() ? QLatin1StringView(":= ") : QLatin1StringView("= ");
        m_lines.append(AssignmentLiteral(m_language, m_name, part, value));
    }

    void Geometry(bool withSize)
    {
        const auto& block = static_cast<const Block&>(m_object.control());
        Set(u"Left", ToDisplayX(m_g, block.Left()));
        Set(u"Top", ToDisplayY(m_g, block.Top()));
        if (withSize) {
            Set(u"Width", ToDisplayX(m_g, block.Width()));
            Set(u"Height", ToDisplayY(m_g, block.Height()));
        }
    }

    void VisibleActive(bool active = true)
    {
        SetFlag(u"Visible", m_object.IsVisible());
        if (active)
            SetFlag(u"Active", m_object.IsActive());
    }

    void Caption()
    {
        const QString array = m_name + QStringLiteral("_Caption");
        if (IsC()) {
            Set(u"Caption", array);
            return;
        }
        Set(u"Caption", QString(u'@' + array));
        const QStringView part =
            IsPascal() ? QStringView(u"_Caption             := ") : QStringView(u"_Caption             = ");
        const QString text = static_cast<const TDgrTextBlock&>(m_object.control()).Caption();
        m_lines.append(AssignmentLiteral(m_language, m_name, part, QuoteStringLiteral(m_language, text)));
    }

    // Only the alignments the record's TextAlign can take get a line; any other value writes none.
    void TextAlign(AlignForm form)
    {
        const int align = static_cast<const TDgrTextButton&>(m_object.control()).TextAlign();
        const QString name = TextAlignName(align);
        if (name.isEmpty() || (form == AlignForm::Side && align == _taCenter))
            return;
        int width = 17;
        if (!IsC() && form == AlignForm::RoundButton)
            width = 21;
        else if (!IsC() || form == AlignForm::Side)
            width = align == _taLeft ? 22 : 23;
        SetWide(u"TextAlign", width, name);
    }

    void FontName()
    {
        const QString prefix = IsC() ? QString() : QStringLiteral("@");
        Set(u"FontName", ResourceReference(m_g, ObjectFontIdentifier(m_g, m_name), prefix));
    }

    void PressColEnabled()
    {
        SetFlag(u"PressColEnabled", static_cast<const TDgrTextButton&>(m_object.control()).PressColorEnabled);
    }

    QStringList Finish()
    {
        m_lines += EventPtrAssignments(m_g, m_object);
        return m_lines;
    }

    const GeneratorState& m_g;
    const int m_language;
    const DisplayObject& m_object;
    const QString m_name;
    QStringList m_lines;
};

QStringList ButtonInit(InitBlock& b, bool round)
{
    b.Geometry(true);
    b.VisibleActive();
    b.Caption();
    b.TextAlign(round ? AlignForm::RoundButton : AlignForm::Button);
    b.FontName();
    b.PressColEnabled();
    if (round)
        b.Set(u"Corner_Radius", static_cast<const TDgrButtonRound&>(b.m_object.control()).CornerRadius);
    return b.Finish();
}

QStringList CircleButtonInit(InitBlock& b)
{
    b.Geometry(false);
    b.Set(u"Radius", CircleRadius(b.m_g, static_cast<const Block&>(b.m_object.control()).Width()));
    b.VisibleActive();
    b.Caption();
    b.TextAlign(AlignForm::Button);
    b.FontName();
    b.PressColEnabled();
    return b.Finish();
}

QStringList BoxInit(InitBlock& b, bool round)
{
    b.Geometry(true);
    b.VisibleActive();
    b.SetFlag(u"Transparent", static_cast<const Block&>(b.m_object.control()).Transparent);
    if (round) {
        const int radius = static_cast<const TDgrBoxRound&>(b.m_object.control()).CornerRadius;
        if (b.IsC())
            b.Set(u"Corner_Radius", radius);
        else
            b.SetWide(u"Corner_Radius", 24, QString::number(radius));
    }
    return b.Finish();
}

QStringList CircleInit(InitBlock& b)
{
    const auto& block = static_cast<const Block&>(b.m_object.control());
    b.Geometry(false);
    b.Set(u"Radius", CircleRadius(b.m_g, block.Width()));
    b.VisibleActive();
    b.SetFlag(u"Transparent", block.Transparent);
    return b.Finish();
}

QStringList LineInit(InitBlock& b)
{
    const auto& line = static_cast<const DiagramLine&>(b.m_object.control());
    b.Set(u"First_Point_X", ToDisplayX(b.m_g, line.X0));
    b.Set(u"First_Point_Y", ToDisplayY(b.m_g, line.Y0));
    b.Set(u"Second_Point_X", ToDisplayX(b.m_g, line.X1));
    b.Set(u"Second_Point_Y", ToDisplayY(b.m_g, line.Y1));
    b.SetFlag(u"Visible", b.m_object.IsVisible());
    return b.Finish();
}

QStringList ImageInit(InitBlock& b)
{
    const auto& image = static_cast<const TDgrImage&>(b.m_object.control());
    b.Geometry(true);
    b.Set(u"PictureWidth", image.PictureWidth);
    b.Set(u"PictureHeight", image.PictureHeight);
    const QString prefix = b.IsC() ? QString() : QStringLiteral("@");
    b.Set(u"Picture_Name", ResourceReference(b.m_g, ImagePictureIdentifier(b.m_g, image), prefix));
    b.VisibleActive();
    return b.Finish();
}

QStringList LabelInit(InitBlock& b)
{
    b.Geometry(true);
    b.VisibleActive();
    b.Caption();
    b.FontName();
    b.Set(u"Font_Color", LabelFontColor(b.m_g, static_cast<const TDgrLabel&>(b.m_object.control())));
    return b.Finish();
}

// C and Pascal write Checked one column further than the other fields.
void Checked(InitBlock& b, bool checked)
{
    if (b.IsC())
        b.SetWide(u"Checked", 18, Flag(checked));
    else if (b.IsPascal())
        b.SetWide(u"Checked", 22, Flag(checked));
    else
        b.SetFlag(u"Checked", checked);
}

QStringList CheckBoxInit(InitBlock& b)
{
    const auto& box = static_cast<const TDgrCheckBox&>(b.m_object.control());
    b.Geometry(true);
    b.VisibleActive();
    Checked(b, box.Checked);
    // The target draws the check box's background unless Transparent is 0: the flag is inverted.
    b.SetFlag(u"Transparent", !box.Transparent);
    b.Caption();
    b.TextAlign(AlignForm::Side);
    b.FontName();
    if (b.IsC()) {
        b.SetWide(u"Rounded", 18, Flag(box.Rounded));
        b.SetWide(u"Corner_Radius", 20, QString::number(box.CornerRadius));
    } else {
        b.SetFlag(u"Rounded", box.Rounded);
        b.SetWide(u"Corner_Radius", 24, QString::number(box.CornerRadius));
    }
    return b.Finish();
}

QStringList RadioButtonInit(InitBlock& b)
{
    b.Geometry(true);
    b.VisibleActive();
    Checked(b, static_cast<const TDgrRadioButton&>(b.m_object.control()).Checked);
    b.Caption();
    b.TextAlign(AlignForm::Side);
    b.FontName();
    return b.Finish();
}

// A progress bar is always centred and its record has no TextAlign: whatever a project file
// stores there writes no line.
QStringList ProgressBarInit(InitBlock& b)
{
    const auto& bar = static_cast<const TDgrProgressBar&>(b.m_object.control());
    b.Geometry(true);
    b.VisibleActive(false);
    b.Caption();
    b.FontName();
    b.Set(u"Min", bar.MinPos());
    b.Set(u"Max", bar.MaxPos());
    b.Set(u"Position", bar.Position());
    b.Set(u"Prev_Position", bar.Position());
    b.SetFlag(u"Show_Position", bar.ShowPosition());
    b.SetFlag(u"Show_Percentage", bar.ShowPercentage());
    b.SetFlag(u"Rounded", bar.Rounded);
    b.Set(u"Corner_Radius", bar.CornerRadius);
    return b.Finish();
}

QStringList ObjectInitLines(const GeneratorState& g, const QString& screenName, int ownerScreenId,
                            const DisplayObject& object, int order)
{
    InitBlock b(g, screenName, ownerScreenId, object, order);
    switch (object.Kind()) {
    case ObjectKind::Button: return ButtonInit(b, false);
    case ObjectKind::ButtonRound: return ButtonInit(b, true);
    case ObjectKind::CircleButton: return CircleButtonInit(b);
    case ObjectKind::Box: return BoxInit(b, false);
    case ObjectKind::BoxRound: return BoxInit(b, true);
    case ObjectKind::Circle: return CircleInit(b);
    case ObjectKind::Line: return LineInit(b);
    case ObjectKind::Image: return ImageInit(b);
    case ObjectKind::Label: return LabelInit(b);
    case ObjectKind::CheckBox: return CheckBoxInit(b);
    case ObjectKind::RadioButton: return RadioButtonInit(b);
    case ObjectKind::ProgressBar: return ProgressBarInit(b);
    }
    return {};
}

// The screen's id for the OwnerScreenID lines, looked up once per screen.
int OwnerScreenIdOf(const GeneratorState& g, const QString& screenName)
{
    return g.HasStaticScreens ? OwnerScreenID(g, screenName) : 0;
}

} // namespace

QStringList ObjectInitLines(const GeneratorState& g, const QString& screenName, const DisplayObject& object, int order)
{
    return ObjectInitLines(g, screenName, OwnerScreenIdOf(g, screenName), object, order);
}

QStringList ScreenTableInitLines(const GeneratorState& g, const TMyScreen* screen, int n)
{
    const int language = g.Language();
    QStringList lines;
    if (!screen->StaticScreen) {
        const QString array = QStringLiteral("Screen") + QString::number(n) + u'_';
        const QString link = language == LanguageC ? array : u'@' + array;
        for (int code = 1; code <= kMaxKindCode; ++code) {
            if (!IsKnownKindCode(code) || !HasKind(g.UsedObjectsTypesRam, code))
                continue;
            const QString field = QString::fromLatin1(KindNamesOf(code).ArrayName);
            const int count = CountScreenObjectsOfKind(screen, code);
            lines.append(TableLine(language, screen->Name, field + QStringLiteral("Count"), QString::number(count)));
            if (count > 0)
                lines.append(TableLine(language, screen->Name, field, link + field));
        }
        lines.append(TableLine(language, screen->Name, QStringLiteral("ObjectsCount"),
                               QString::number(CountScreenObjects(screen))));
    }
    lines.append(QString());
    return lines;
}

namespace {

// The routine's lines in blocks (its head, each screen's table lines, each RAM object's block, its
// end), each handed to take as it is made: the driver writes them as they come, so that a project
// of hundreds of screens never holds the whole routine in memory.
template <typename Take>
void MakeInitializeObjects(const GeneratorState& g, Take take)
{
    const int language = g.Language();
    switch (language) {
    case LanguageC: take(QStringList{QString(), QStringLiteral("static void InitializeObjects() {")}); break;
    case LanguagePascal:
        take(QStringList{QString(), QStringLiteral("procedure InitializeObjects();    // static"),
                         QStringLiteral("  begin")});
        break;
    case LanguageBasic:
        take(QStringList{QString(), QStringLiteral("sub procedure InitializeObjects()    ' static")});
        break;
    default: return;
    }
    for (size_t i = 0; i < g.Screens.size(); ++i)
        take(ScreenTableInitLines(g, g.Screens[i], int(i) + 1));
    for (const TMyScreen* screen : g.Screens) {
        const int ownerScreenId = OwnerScreenIdOf(g, screen->Name);
        for (const ScreenObject& item : ScreenObjects(screen)) {
            if (!IsObjectStatic(item.Object))
                take(ObjectInitLines(g, screen->Name, ownerScreenId, *item.Object, item.Order));
        }
    }
    switch (language) {
    case LanguageC: take(QStringList{QStringLiteral("}")}); break;
    case LanguagePascal: take(QStringList{QStringLiteral("  end;")}); break;
    default: take(QStringList{QStringLiteral("end sub")}); break;
    }
}

} // namespace

QStringList InitializeObjectsLines(const GeneratorState& g)
{
    QStringList lines;
    MakeInitializeObjects(g, [&lines](const QStringList& block) { lines += block; });
    return lines;
}

void WriteInitializeObjects(GeneratedFile& file, const GeneratorState& g)
{
    MakeInitializeObjects(g, [&file](const QStringList& block) { WriteLines(file, block); });
}

} // namespace pw
