/*
 * Builds the text rows of the aggregate initialiser of an object in constant form and writes them
 * to a generated file. An InitialiserRows object adds the opening row when it is constructed. A
 * per-kind function (ButtonRows, BoxRows and the others) then calls its helpers in the field order
 * of that kind's record, and Finish appends the event rows and the closing row. Rows come out in
 * call order, so Finish must be called last, and SetCommentGap affects only the rows written after
 * it. ConstObjectRows picks the builder by kind, the WriteConst functions hand its rows to
 * WriteRows, and InstallConstInitialisers stores a lambda in GeneratorWriters so the declarations
 * code reaches them through WriteConstObjectRow.
 */
#include "codegen/ConstInitialisers.h"

#include "codegen/EventRoutines.h"
#include "codegen/GeneratedFile.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/ObjectValues.h"
#include "model/objects/DisplayObjects.h"
#include "model/Screen.h"

#include <algorithm>

namespace pw {

namespace {

// Collects the rows of one initialiser. Field labels are the field name padded to the width the
// generated listings have always used for that kind, so the comments line up as before.
class InitialiserRows {
public:
    InitialiserRows(const GeneratorState& g, const DisplayObject& object)
        : m_g(g), m_language(g.Language()), m_object(object), m_name(object.control().Name)
    {
        // The opening row is "{" in C and "(" in any other language, which here means Pascal and
        // Basic.
        m_rows.append(kRowIndent + (m_language == LanguageC ? QStringLiteral("{") : QStringLiteral("(")));
    }

    // The blanks between the comment mark and the object name (two in parts of the Circle and
    // Image listings).
    void SetCommentGap(int blanks) { m_gap = blanks; }

    // Built in one piece: a row is written for every field of every object in ROM.
    void Row(QStringView value, const char* fieldText, int labelWidth, bool last = false)
    {
        const QLatin1StringView field(fieldText);
        // Only the final row of a Line passes last, and a Line gets no event rows, so its Visible
        // row ends the field list with a blank instead of ", ".
        const QLatin1StringView separator(last ? " " : ", ");
        const QLatin1StringView mark(m_language == LanguageBasic ? "'" : "//");
        QString row;
        // Worked example in C with gap 3, name "Button1", value "17" and field ".Left" with width
        // 17: the indent, then "17" padded to 22 columns, then ", //", three blanks, "Button1",
        // and finally ".Left" followed by 12 blanks.
        row.reserve(kRowIndent.size() + std::max<qsizetype>(22, value.size()) + separator.size() + mark.size() + m_gap +
                    m_name.size() + std::max<qsizetype>(labelWidth, field.size()));
        row += kRowIndent;
        row += value;
        // Values shorter than 22 columns are padded with blanks; longer values are kept whole and
        // simply push the rest of the row to the right.
        row.resize(std::max(row.size(), kRowIndent.size() + 22), u' ');
        row += separator;
        row += mark;
        // A negative gap counts as zero.
        row.resize(row.size() + std::max(m_gap, 0), u' ');
        row += m_name;
        const qsizetype fieldStart = row.size();
        row += field;
        // The label is padded to labelWidth. A width of 0, or one shorter than the field text,
        // adds no blanks.
        row.resize(std::max<qsizetype>(row.size(), fieldStart + labelWidth), u' ');
        m_rows.append(row);
    }

    // With static screens the owner is the screen's number from OwnerScreenID; otherwise it is the
    // address of the screen record (the address prefix plus the screen name). Both rows use label
    // width 0.
    void Owner(const QString& screenName)
    {
        if (m_g.HasStaticScreens)
            Row(QString::number(OwnerScreenID(m_g, screenName)), ".OwnerScreenID", 0);
        else
            Row(QString(AddressPrefix(m_language) + screenName), ".OwnerScreen", 0);
    }

    void Geometry(int leftWidth, int topWidth, int widthWidth, int heightWidth)
    {
        // This assumes the object's control is a Block; the cast is not checked, so only kinds
        // built on Block may call it. A width or height width of 0 leaves out that row, which is
        // how Circle and CircleButton omit both and give a Radius row instead.
        const auto& block = static_cast<const Block&>(m_object.control());
        Row(QString::number(ToDisplayX(m_g, block.Left())), ".Left", leftWidth);
        Row(QString::number(ToDisplayY(m_g, block.Top())), ".Top", topWidth);
        if (widthWidth > 0)
            Row(QString::number(ToDisplayX(m_g, block.Width())), ".Width", widthWidth);
        if (heightWidth > 0)
            Row(QString::number(ToDisplayY(m_g, block.Height())), ".Height", heightWidth);
    }

    void Radius(int width)
    {
        // The radius is derived from the block's width through CircleRadius.
        Row(QString::number(CircleRadius(m_g, static_cast<const Block&>(m_object.control()).Width())), ".Radius",
            width);
    }

    void Visible(int width, bool last = false) { Row(Flag(m_object.IsVisible()), ".Visible", width, last); }
    void Active(int width) { Row(Flag(m_object.IsActive()), ".Active", width); }
    void Transparent(int width)
    {
        Row(Flag(static_cast<const Block&>(m_object.control()).Transparent), ".Transparent", width);
    }
    void Caption(int width)
    {
        Row(QString(AddressPrefix(m_language) + m_name + QStringLiteral("_Caption")), ".Caption", width);
    }

    void TextAlign(int width)
    {
        // When TextAlignName has no name for the alignment value, the raw number is written
        // instead.
        const int align = static_cast<const TDgrTextButton&>(m_object.control()).TextAlign();
        const QString name = TextAlignName(align);
        Row(name.isEmpty() ? QString::number(align) : name, ".TextAlign", width);
    }

    void FontName(int width)
    {
        // The font is written as a resource reference to the object's font identifier, with the
        // language's address prefix.
        Row(ResourceReference(m_g, ObjectFontIdentifier(m_g, m_name), AddressPrefix(m_language)), ".FontName", width);
    }

    void PressColEnabled()
    {
        Row(Flag(static_cast<const TDgrTextButton&>(m_object.control()).PressColorEnabled), ".PressColEnabled", 17);
    }

    void CornerRadius(int radius) { Row(QString::number(radius), ".CornerRadius", 24); }

    // The four event rows and the closing row.
    QStringList Finish(bool withEvents, bool round)
    {
        // Only Line passes withEvents false. The round flag is handed on to EventPtrRows.
        if (withEvents)
            m_rows += EventPtrRows(m_g, m_object, round);
        const bool far = m_g.FarArchitecture();
        // The default case covers Basic. On a far architecture the Pascal closing row gains "
        // far;" and the Basic one " far".
        switch (m_language) {
        case LanguageC: m_rows.append(kRowIndent + QStringLiteral("};")); break;
        case LanguagePascal:
            m_rows.append(kRowIndent + (far ? QStringLiteral("); code; far;") : QStringLiteral("); code;")));
            break;
        default: m_rows.append(kRowIndent + (far ? QStringLiteral(") code far") : QStringLiteral(") code"))); break;
        }
        return m_rows;
    }

private:
    // The references to the state and the object are held, so an InitialiserRows must not outlive
    // either of them.
    const GeneratorState& m_g;
    int m_language;
    const DisplayObject& m_object;
    QString m_name;
    // The gap defaults to three blanks between the comment mark and the object name.
    int m_gap = 3;
    QStringList m_rows;
};

QStringList ButtonRows(const GeneratorState& g, const QString& screenName, const DisplayObject& object, int order)
{
    // One builder serves both Button and ButtonRound. The rounded kind adds a CornerRadius row
    // between FontName and PressColEnabled, and it passes round to Finish.
    const bool round = object.Kind() == ObjectKind::ButtonRound;
    InitialiserRows r(g, object);
    r.Owner(screenName);
    r.Row(QString::number(order), ".Order", 17);
    r.Geometry(17, 18, 18, 15);
    r.Visible(17);
    r.Active(18);
    r.Caption(16);
    r.TextAlign(18);
    r.FontName(17);
    if (round)
        r.CornerRadius(static_cast<const TDgrButtonRound&>(object.control()).CornerRadius);
    r.PressColEnabled();
    return r.Finish(true, round);
}

QStringList BoxRows(const GeneratorState& g, const QString& screenName, const DisplayObject& object, int order)
{
    // Box and BoxRound share this builder; only BoxRound adds the CornerRadius row.
    const bool round = object.Kind() == ObjectKind::BoxRound;
    InitialiserRows r(g, object);
    r.Owner(screenName);
    r.Row(QString::number(order), ".Order", 17);
    r.Geometry(16, 17, 17, 17);
    r.Visible(17);
    r.Active(17);
    r.Transparent(17);
    if (round)
        r.CornerRadius(static_cast<const TDgrBoxRound&>(object.control()).CornerRadius);
    return r.Finish(true, round);
}

QStringList LabelRows(const GeneratorState& g, const QString& screenName, const DisplayObject& object, int order)
{
    // Unlike the buttons, a Label writes its caption, font and font colour before Visible and
    // Active. The colour comes from LabelFontColor.
    const auto& label = static_cast<const TDgrLabel&>(object.control());
    InitialiserRows r(g, object);
    r.Owner(screenName);
    r.Row(QString::number(order), ".Order", 16);
    r.Geometry(16, 17, 15, 14);
    r.Caption(16);
    r.FontName(16);
    r.Row(LabelFontColor(g, label), ".Font_Color", 16);
    r.Visible(16);
    r.Active(15);
    return r.Finish(true, false);
}

QStringList ImageRows(const GeneratorState& g, const QString& screenName, const DisplayObject& object, int order)
{
    const auto& image = static_cast<const TDgrImage&>(object.control());
    InitialiserRows r(g, object);
    r.Owner(screenName);
    // The gap is set after Owner, so the owner row keeps three blanks. The rows from Order through
    // Visible get two, and Active gets three again.
    r.SetCommentGap(2);
    r.Row(QString::number(order), ".Order", 16);
    r.Geometry(16, 16, 16, 16);
    r.Row(QString::number(image.PictureWidth), ".PictureWidth", 23);
    r.Row(QString::number(image.PictureHeight), ".PictureHeight", 23);
    // An image without a picture gets the null pointer, so that its initialiser stays whole.
    r.Row(ResourceReference(g, ImagePictureIdentifier(g, image), AddressPrefix(g.Language())), ".Picture_Name", 15);
    r.Visible(14);
    r.SetCommentGap(3);
    r.Active(16);
    return r.Finish(true, false);
}

QStringList CircleRows(const GeneratorState& g, const QString& screenName, const DisplayObject& object, int order)
{
    // Geometry is called with zero width and height, so the position rows are followed by a single
    // Radius row.
    InitialiserRows r(g, object);
    r.Owner(screenName);
    r.SetCommentGap(2);
    r.Row(QString::number(order), ".Order", 17);
    r.Geometry(17, 17, 0, 0);
    r.Radius(17);
    r.Visible(17);
    r.Active(17);
    r.Transparent(17);
    r.SetCommentGap(3);
    return r.Finish(true, false);
}

QStringList CircleButtonRows(const GeneratorState& g, const QString& screenName, const DisplayObject& object, int order)
{
    InitialiserRows r(g, object);
    r.Owner(screenName);
    r.Row(QString::number(order), ".Order", 17);
    r.Geometry(16, 16, 0, 0);
    r.Radius(16);
    r.Visible(16);
    r.Active(16);
    r.Caption(16);
    r.TextAlign(18);
    r.FontName(16);
    r.PressColEnabled();
    return r.Finish(true, false);
}

QStringList LineRows(const GeneratorState& g, const QString& screenName, const DisplayObject& object, int order)
{
    // The row order is Owner, Order (label width 0), the two end points from X0, Y0, X1 and Y1 in
    // display coordinates, and Visible as the last field; there are no event rows.
    const auto& line = static_cast<const DiagramLine&>(object.control());
    InitialiserRows r(g, object);
    r.Owner(screenName);
    r.Row(QString::number(order), ".Order", 0);
    r.Row(QString::number(ToDisplayX(g, line.X0)), ".First_Point_X", 16);
    r.Row(QString::number(ToDisplayY(g, line.Y0)), ".First_Point_Y", 16);
    r.Row(QString::number(ToDisplayX(g, line.X1)), ".Second_Point_X", 16);
    r.Row(QString::number(ToDisplayY(g, line.Y1)), ".Second_Point_Y", 16);
    r.Visible(16, true);
    return r.Finish(false, false);
}

void WriteRows(GeneratedFile& file, const QStringList& rows)
{
    // Each row becomes one line of the file, in list order.
    for (const QString& row : rows)
        file.WriteLine(row);
}

} // namespace

QStringList ConstObjectRows(const GeneratorState& g, const QString& screenName, const DisplayObject& object, int order)
{
    // Check boxes, radio buttons, progress bars and any other kind get an empty list, so
    // WriteConstObjectInitialiser writes nothing for them.
    switch (object.Kind()) {
    case ObjectKind::Button:
    case ObjectKind::ButtonRound: return ButtonRows(g, screenName, object, order);
    case ObjectKind::Box:
    case ObjectKind::BoxRound: return BoxRows(g, screenName, object, order);
    case ObjectKind::Circle: return CircleRows(g, screenName, object, order);
    case ObjectKind::Image: return ImageRows(g, screenName, object, order);
    case ObjectKind::CircleButton: return CircleButtonRows(g, screenName, object, order);
    case ObjectKind::Label: return LabelRows(g, screenName, object, order);
    case ObjectKind::Line: return LineRows(g, screenName, object, order);
    default: return {};
    }
}

void WriteConstButtonRow(GeneratedFile& file, const GeneratorState& g, const QString& screenName,
                         const DisplayObject& object, int order)
{
    WriteRows(file, ButtonRows(g, screenName, object, order));
}

void WriteConstBoxRow(GeneratedFile& file, const GeneratorState& g, const QString& screenName,
                      const DisplayObject& object, int order)
{
    WriteRows(file, BoxRows(g, screenName, object, order));
}

void WriteConstLabelRow(GeneratedFile& file, const GeneratorState& g, const QString& screenName,
                        const DisplayObject& object, int order)
{
    WriteRows(file, LabelRows(g, screenName, object, order));
}

void WriteConstImageRow(GeneratedFile& file, const GeneratorState& g, const QString& screenName,
                        const DisplayObject& object, int order)
{
    WriteRows(file, ImageRows(g, screenName, object, order));
}

void WriteConstCircleRow(GeneratedFile& file, const GeneratorState& g, const QString& screenName,
                         const DisplayObject& object, int order)
{
    WriteRows(file, CircleRows(g, screenName, object, order));
}

void WriteConstCircleButtonRow(GeneratedFile& file, const GeneratorState& g, const QString& screenName,
                               const DisplayObject& object, int order)
{
    WriteRows(file, CircleButtonRows(g, screenName, object, order));
}

void WriteConstLineRow(GeneratedFile& file, const GeneratorState& g, const QString& screenName,
                       const DisplayObject& object, int order)
{
    WriteRows(file, LineRows(g, screenName, object, order));
}

void WriteConstObjectInitialiser(GeneratedFile& file, const GeneratorState& g, const QString& screenName,
                                 const DisplayObject& object, int order)
{
    WriteRows(file, ConstObjectRows(g, screenName, object, order));
}

void InstallConstInitialisers(GeneratorState& g)
{
    InstallConstInitialisers(g.Writers);
}

void InstallConstInitialisers(GeneratorWriters& writers)
{
    // The hook receives the state as non-const but passes it on to the writer as const.
    writers.WriteConstObjectRow = [](GeneratedFile& file, GeneratorState& state, const QString& screenName,
                                     const DisplayObject& object, int order) {
        WriteConstObjectInitialiser(file, state, screenName, object, order);
    };
}

} // namespace pw
