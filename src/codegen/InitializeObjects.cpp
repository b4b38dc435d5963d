#include "codegen/InitializeObjects.h"

#include "codegen/GeneratedFile.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/ObjectValues.h"
#include "model/objects/DisplayObjects.h"
#include "model/Screen.h"

#include <algorithm>
#include <array>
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

// ----- where the lines go ------------------------------------------------------------------------------

// The driver file, each line written as it is made, or a list of the lines. A large project's
// routine runs to a hundred thousand lines: written one by one from a single string they cost no
// string of their own.
class InitLines {
public:
    explicit InitLines(GeneratedFile& file) : m_file(&file) {}
    explicit InitLines(QStringList& list) : m_list(&list) {}

    void Add(QStringView line)
    {
        if (m_file)
            m_file->WriteLineText(line);
        else
            m_list->append(line.toString());
    }
    void Add(const QStringList& lines)
    {
        for (const QString& line : lines)
            Add(QStringView(line));
    }

    // The line being made and a value being put together, kept from object to object so that
    // their room is allocated once.
    QString Line;
    QString Value;

private:
    GeneratedFile* m_file = nullptr;
    QStringList* m_list = nullptr;
};

// ----- one object's block ------------------------------------------------------------------------------

enum class AlignForm {
    Button,      // Button, Circle Button (and in C the Rounded Button): three alignments
    RoundButton, // Rounded Button in Pascal and Basic
    Side,        // CheckBox, RadioButton: left and right only
};

class InitBlock {
public:
    // ownerScreenId is what OwnerScreenID gives for screenName, asked only with static screens.
    InitBlock(const GeneratorState& g, InitLines& out, const QString& screenName, int ownerScreenId,
              const DisplayObject& object, int order)
        : m_g(g), m_language(g.Language()), m_object(object), m_name(object.control().Name), m_out(out)
    {
        m_out.Add(QStringView());
        if (g.HasStaticScreens)
            Set(u"OwnerScreenID", ownerScreenId);
        else if (m_language == LanguageC)
            Set(u"OwnerScreen", Composed(u"&", screenName));
        else
            Set(u"OwnerScreenAddress", Composed(u"@", screenName));
        Set(u"Order", order);
    }

    // The value made of the pieces, in the block's value string.
    template <typename... Pieces>
    const QString& Composed(Pieces... pieces)
    {
        QString& value = m_out.Value;
        value.resize(0);
        (value.append(QStringView(pieces)), ...);
        return value;
    }

    bool IsC() const { return m_language == LanguageC; }
    bool IsPascal() const { return m_language == LanguagePascal; }

    void Set(QStringView field, QStringView value)
    {
        SetAssignmentLine(m_out.Line, m_language, m_name, field, value);
        m_out.Add(m_out.Line);
    }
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
        Literal(part, value);
    }

    // A line with its field part and operator given whole.
    void Literal(QStringView fieldAndOperator, QStringView value)
    {
        SetAssignmentLiteral(m_out.Line, m_language, m_name, fieldAndOperator, value);
        m_out.Add(m_out.Line);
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
        if (IsC()) {
            Set(u"Caption", Composed(m_name, u"_Caption"));
            return;
        }
        Set(u"Caption", Composed(u"@", m_name, u"_Caption"));
        const QStringView part =
            IsPascal() ? QStringView(u"_Caption             := ") : QStringView(u"_Caption             = ");
        const QString text = static_cast<const TDgrTextBlock&>(m_object.control()).Caption();
        Literal(part, QuoteStringLiteral(m_language, text));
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

    void Finish()
    {
        ForEachEventPtr(m_language, m_object,
                        [this](const QString& field, const QString& value) { Set(field, value); });
    }

    const GeneratorState& m_g;
    const int m_language;
    const DisplayObject& m_object;
    const QString m_name;
    InitLines& m_out;
};

void ButtonInit(InitBlock& b, bool round)
{
    b.Geometry(true);
    b.VisibleActive();
    b.Caption();
    b.TextAlign(round ? AlignForm::RoundButton : AlignForm::Button);
    b.FontName();
    b.PressColEnabled();
    if (round)
        b.Set(u"Corner_Radius", static_cast<const TDgrButtonRound&>(b.m_object.control()).CornerRadius);
    b.Finish();
}

void CircleButtonInit(InitBlock& b)
{
    b.Geometry(false);
    b.Set(u"Radius", CircleRadius(b.m_g, static_cast<const Block&>(b.m_object.control()).Width()));
    b.VisibleActive();
    b.Caption();
    b.TextAlign(AlignForm::Button);
    b.FontName();
    b.PressColEnabled();
    b.Finish();
}

void BoxInit(InitBlock& b, bool round)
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
    b.Finish();
}

void CircleInit(InitBlock& b)
{
    const auto& block = static_cast<const Block&>(b.m_object.control());
    b.Geometry(false);
    b.Set(u"Radius", CircleRadius(b.m_g, block.Width()));
    b.VisibleActive();
    b.SetFlag(u"Transparent", block.Transparent);
    b.Finish();
}

void LineInit(InitBlock& b)
{
    const auto& line = static_cast<const DiagramLine&>(b.m_object.control());
    b.Set(u"First_Point_X", ToDisplayX(b.m_g, line.X0));
    b.Set(u"First_Point_Y", ToDisplayY(b.m_g, line.Y0));
    b.Set(u"Second_Point_X", ToDisplayX(b.m_g, line.X1));
    b.Set(u"Second_Point_Y", ToDisplayY(b.m_g, line.Y1));
    b.SetFlag(u"Visible", b.m_object.IsVisible());
    b.Finish();
}

void ImageInit(InitBlock& b)
{
    const auto& image = static_cast<const TDgrImage&>(b.m_object.control());
    b.Geometry(true);
    b.Set(u"PictureWidth", image.PictureWidth);
    b.Set(u"PictureHeight", image.PictureHeight);
    const QString prefix = b.IsC() ? QString() : QStringLiteral("@");
    b.Set(u"Picture_Name", ResourceReference(b.m_g, ImagePictureIdentifier(b.m_g, image), prefix));
    b.VisibleActive();
    b.Finish();
}

void LabelInit(InitBlock& b)
{
    b.Geometry(true);
    b.VisibleActive();
    b.Caption();
    b.FontName();
    b.Set(u"Font_Color", LabelFontColor(b.m_g, static_cast<const TDgrLabel&>(b.m_object.control())));
    b.Finish();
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

void CheckBoxInit(InitBlock& b)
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
    b.Finish();
}

void RadioButtonInit(InitBlock& b)
{
    b.Geometry(true);
    b.VisibleActive();
    Checked(b, static_cast<const TDgrRadioButton&>(b.m_object.control()).Checked);
    b.Caption();
    b.TextAlign(AlignForm::Side);
    b.FontName();
    b.Finish();
}

// A progress bar is always centred and its record has no TextAlign: whatever a project file
// stores there writes no line.
void ProgressBarInit(InitBlock& b)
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
    b.Finish();
}

void AddObjectInitLines(InitLines& out, const GeneratorState& g, const QString& screenName, int ownerScreenId,
                        const DisplayObject& object, int order)
{
    InitBlock b(g, out, screenName, ownerScreenId, object, order);
    switch (object.Kind()) {
    case ObjectKind::Button: ButtonInit(b, false); break;
    case ObjectKind::ButtonRound: ButtonInit(b, true); break;
    case ObjectKind::CircleButton: CircleButtonInit(b); break;
    case ObjectKind::Box: BoxInit(b, false); break;
    case ObjectKind::BoxRound: BoxInit(b, true); break;
    case ObjectKind::Circle: CircleInit(b); break;
    case ObjectKind::Line: LineInit(b); break;
    case ObjectKind::Image: ImageInit(b); break;
    case ObjectKind::Label: LabelInit(b); break;
    case ObjectKind::CheckBox: CheckBoxInit(b); break;
    case ObjectKind::RadioButton: RadioButtonInit(b); break;
    case ObjectKind::ProgressBar: ProgressBarInit(b); break;
    }
}

// The screen's id for the OwnerScreenID lines, looked up once per screen.
int OwnerScreenIdOf(const GeneratorState& g, const QString& screenName)
{
    return g.HasStaticScreens ? OwnerScreenID(g, screenName) : 0;
}

} // namespace

QStringList ObjectInitLines(const GeneratorState& g, const QString& screenName, const DisplayObject& object, int order)
{
    QStringList lines;
    InitLines out(lines);
    AddObjectInitLines(out, g, screenName, OwnerScreenIdOf(g, screenName), object, order);
    return lines;
}

QStringList ScreenTableInitLines(const GeneratorState& g, const TMyScreen* screen, int n)
{
    const int language = g.Language();
    QStringList lines;
    if (!screen->StaticScreen) {
        const QString array = QStringLiteral("Screen") + QString::number(n) + u'_';
        const QString link = language == LanguageC ? array : u'@' + array;
        // The screen's objects counted by kind in one pass.
        std::array<int, kMaxKindCode + 1> counts{};
        int objects = 0;
        for (const ScreenObject& item : ScreenObjects(screen)) {
            if (item.Code == kcNone)
                continue;
            ++objects;
            if (IsKnownKindCode(item.Code))
                ++counts[size_t(item.Code)];
        }
        for (int code = 1; code <= kMaxKindCode; ++code) {
            if (!IsKnownKindCode(code) || !HasKind(g.UsedObjectsTypesRam, code))
                continue;
            const QString field = QString::fromLatin1(KindNamesOf(code).ArrayName);
            const int count = counts[size_t(code)];
            lines.append(TableLine(language, screen->Name, field + QStringLiteral("Count"), QString::number(count)));
            if (count > 0)
                lines.append(TableLine(language, screen->Name, field, link + field));
        }
        lines.append(TableLine(language, screen->Name, QStringLiteral("ObjectsCount"), QString::number(objects)));
    }
    lines.append(QString());
    return lines;
}

namespace {

// The routine's lines (its head, each screen's table lines, each RAM object's block, its end), each
// handed on as it is made: the driver writes them as they come, so that a project of hundreds of
// screens never holds the whole routine in memory.
void MakeInitializeObjects(const GeneratorState& g, InitLines& out)
{
    const int language = g.Language();
    switch (language) {
    case LanguageC: out.Add(QStringList{QString(), QStringLiteral("static void InitializeObjects() {")}); break;
    case LanguagePascal:
        out.Add(QStringList{QString(), QStringLiteral("procedure InitializeObjects();    // static"),
                            QStringLiteral("  begin")});
        break;
    case LanguageBasic:
        out.Add(QStringList{QString(), QStringLiteral("sub procedure InitializeObjects()    ' static")});
        break;
    default: return;
    }
    for (size_t i = 0; i < g.Screens.size(); ++i)
        out.Add(ScreenTableInitLines(g, g.Screens[i], int(i) + 1));
    for (const TMyScreen* screen : g.Screens) {
        const int ownerScreenId = OwnerScreenIdOf(g, screen->Name);
        for (const ScreenObject& item : ScreenObjects(screen)) {
            if (!IsObjectStatic(item.Object))
                AddObjectInitLines(out, g, screen->Name, ownerScreenId, *item.Object, item.Order);
        }
    }
    switch (language) {
    case LanguageC: out.Add(u"}"); break;
    case LanguagePascal: out.Add(u"  end;"); break;
    default: out.Add(u"end sub"); break;
    }
}

} // namespace

QStringList InitializeObjectsLines(const GeneratorState& g)
{
    QStringList lines;
    InitLines out(lines);
    MakeInitializeObjects(g, out);
    return lines;
}

void WriteInitializeObjects(GeneratedFile& file, const GeneratorState& g)
{
    InitLines out(file);
    MakeInitializeObjects(g, out);
}

} // namespace pw
