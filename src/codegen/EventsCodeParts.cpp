#include "codegen/EventsCodeParts.h"

#include "codegen/EventRoutines.h"
#include "codegen/EventsCodeFile.h"
#include "model/Constants.h"
#include "model/LineComments.h"
#include "platform/ComponentTextChars.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace pw {

// ----- the writer's own lines ----------------------------------------------------------------------

namespace {

// The pattern of a name of the line: any name where it is one of the project's names, or begins
// with one followed by "_" (the caption array of an object, the units named after the project).
QString NamePattern(const QString& name, const QSet<QString>& names)
{
    static const QString anyName = QStringLiteral("[A-Za-z_][A-Za-z0-9_]*");
    if (names.contains(name))
        return anyName;
    for (qsizetype at = name.indexOf(u'_', 1); at > 0; at = name.indexOf(u'_', at + 1))
        if (names.contains(name.left(at)))
            return anyName + QRegularExpression::escape(name.mid(at));
    return QRegularExpression::escape(name);
}

// The simplified line as a pattern in which its project names and its numbers stand for any.
QString ShapeOf(const QString& line, const QSet<QString>& names)
{
    const QString text = line.simplified();
    QString pattern;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i + 1;
        if (componenttext::IsIdentStart(text[i])) {
            while (end < text.size() && componenttext::IsIdentChar(text[end]))
                ++end;
            pattern += NamePattern(text.mid(i, end - i), names);
        } else if (componenttext::IsDigit(text[i])) {
            while (end < text.size() && componenttext::IsDigit(text[end]))
                ++end;
            pattern += QStringLiteral("[0-9]+");
        } else {
            pattern += QRegularExpression::escape(text.mid(i, 1));
        }
        i = end;
    }
    return pattern;
}

// One expression matching a whole line of any of the shapes.
QRegularExpression ShapesOf(const QStringList& lines, const QSet<QString>& names)
{
    QSet<QString> shapes;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            shapes.insert(ShapeOf(line, names));
    QStringList alternatives(shapes.begin(), shapes.end());
    alternatives.sort(); // the same expression on every run
    QRegularExpression expression(alternatives.isEmpty()
                                      ? QStringLiteral("(?!)")
                                      : QStringLiteral("^(?:") + alternatives.join(u'|') + QStringLiteral(")$"));
    expression.optimize();
    return expression;
}

QSet<QString> SimplifiedSet(const QStringList& lines)
{
    QSet<QString> set;
    set.reserve(lines.size());
    for (const QString& line : lines)
        set.insert(line.simplified());
    return set;
}

// Tells the writer's own lines from the user's (see the header).
class WrittenLineRecogniser {
public:
    enum class Kind { User, Head, Written };
    explicit WrittenLineRecogniser(const WrittenLines& written) : m_written(written) {}
    // A line above the declarations block (top) is the writer's also by its shape.
    Kind Recognise(const QString& line, bool top) const;

private:
    struct Texts {
        QSet<QString> Head; // simplified, as every line is compared
        QSet<QString> Other;
    };
    struct Shapes {
        QRegularExpression Head;
        QRegularExpression Top;
    };
    const WrittenLines& m_written;
    // Made when first needed: the texts for the first line read, the shapes for the first line
    // that is none of them.
    mutable std::optional<Texts> m_texts;
    mutable std::optional<Shapes> m_shapes;
};

WrittenLineRecogniser::Kind WrittenLineRecogniser::Recognise(const QString& line, bool top) const
{
    const QString text = line.simplified();
    if (!m_texts)
        m_texts = Texts{SimplifiedSet(m_written.Head), SimplifiedSet(m_written.Top + m_written.Other)};
    if (m_texts->Head.contains(text))
        return Kind::Head;
    if (m_texts->Other.contains(text))
        return Kind::Written;
    if (!top)
        return Kind::User;
    if (!m_shapes) {
        QStringList shaped;
        QStringList names;
        if (m_written.Shapes)
            m_written.Shapes(shaped, names);
        const QSet<QString> nameSet(names.begin(), names.end());
        m_shapes = Shapes{ShapesOf(m_written.Head, nameSet), ShapesOf(shaped, nameSet)};
    }
    if (m_shapes->Head.match(text).hasMatch())
        return Kind::Head;
    return m_shapes->Top.match(text).hasMatch() ? Kind::Written : Kind::User;
}

} // namespace

// ----- reading the editor ----------------------------------------------------------------------------

namespace {

// A block of the editor as CopyLinesBetween takes it: the lines after the first line holding the
// start marker up to the first following line holding the end marker (to the last line without
// one).
struct MarkedBlock {
    int Start = -1; // the start marker's line; -1 without one
    int End = -1;   // the end marker's line, or the number of lines

    MarkedBlock(const QStringList& lines, const QString& startMarker, const QString& endMarker)
    {
        const int count = int(lines.size());
        for (int i = 0; i < count && Start < 0; ++i)
            if (lines[i].contains(startMarker))
                Start = i;
        if (Start < 0)
            return;
        End = Start + 1;
        while (End < count && !lines[End].contains(endMarker))
            ++End;
    }
    MarkedBlock() = default;
    bool Found() const { return Start >= 0; }
    bool Holds(int i) const { return Found() && i >= Start && i <= End; }
    QStringList Lines(const QStringList& lines) const
    {
        return Found() ? lines.mid(Start + 1, End - Start - 1) : QStringList();
    }
};

enum class Place { None, Head, DeclarationsTop, DeclarationsEnd, CodeTop, CodeEnd };

bool IsBlank(const QString& line)
{
    return line.trimmed().isEmpty();
}

// The block's lines with the moved ones around them. A block holding only the empty line the
// writer puts into an empty block holds them alone.
QStringList WithMoved(const QStringList& top, QStringList block, const QStringList& end)
{
    if (!top.isEmpty() || !end.isEmpty()) {
        if (block.size() == 1 && block.first().isEmpty())
            block.clear();
    }
    return top + block + end;
}

// What the user typed on a marker's line besides the marker, as lines to keep (none when the line
// holds the marker alone): the text before it as it stands, the text after it, which the marker's
// comment takes in, as a comment.
QStringList TypedBesideMarker(int language, const QString& line, const QString& marker)
{
    const qsizetype at = line.indexOf(marker);
    if (at < 0)
        return {};
    QStringList typed;
    QString before = line.left(at);
    while (!before.isEmpty() && before.back().isSpace())
        before.chop(1);
    const QString after = line.mid(at + marker.size()).trimmed();
    if (!IsBlank(before))
        typed << before;
    if (!after.isEmpty())
        typed << CommentedOut(language, {after});
    return typed;
}

} // namespace

UserParts ReadUserParts(int language, const QStringList& editor, const WrittenLines& written)
{
    const bool interface = language == LanguagePascal || language == LanguageBasic;
    const MarkedBlock code(editor, UserCodeStartMarker(language), UserCodeEndMarker(language));
    const MarkedBlock declarations =
        interface ? MarkedBlock(editor, UserDeclarationsStartMarker(language), UserDeclarationsEndMarker(language))
                  : MarkedBlock();
    // The lines above the event handler section, which it carries itself.
    const auto markerAt = std::find_if(editor.begin(), editor.end(), [&language](const QString& line) {
        return line.contains(EventHandlersMarker(language));
    });
    const int end = markerAt != editor.end() ? int(markerAt - editor.begin()) : HandlerSectionStart(language, editor);
    const auto outside = [&](int i) { return !code.Holds(i) && !declarations.Holds(i); };

    int split = -1;
    for (int i = 0; interface && i < end && split < 0; ++i)
        if (outside(i) && editor[i].simplified() == written.Split)
            split = i;
    int top = end;
    for (const int anchor : {declarations.Start, split, code.Start})
        if (anchor >= 0)
            top = std::min(top, anchor);

    // The user's lines; the head ends with the first line the writer writes after it.
    const WrittenLineRecogniser recogniser(written);
    std::vector<bool> typed(size_t(std::max(end, 0)), false);
    int headEnd = interface ? top : 0;
    for (int i = 0; i < end; ++i) {
        if (!outside(i) || IsBlank(editor[i]))
            continue;
        const WrittenLineRecogniser::Kind kind = recogniser.Recognise(editor[i], i < top);
        typed[size_t(i)] = kind == WrittenLineRecogniser::Kind::User;
        if (kind == WrittenLineRecogniser::Kind::Written && i < headEnd)
            headEnd = i;
    }

    std::vector<Place> places(typed.size(), Place::None);
    for (int i = 0; i < end; ++i) {
        if (!typed[size_t(i)])
            continue;
        const bool beforeCode = code.Found() ? i < code.Start : true;
        if (i < headEnd)
            places[size_t(i)] = Place::Head;
        else if (code.Found() && i > code.End)
            places[size_t(i)] = Place::CodeEnd;
        else if (interface && (split >= 0 ? i < split : beforeCode))
            places[size_t(i)] =
                declarations.Found() && i > declarations.End ? Place::DeclarationsEnd : Place::DeclarationsTop;
        else
            places[size_t(i)] = Place::CodeTop;
    }
    // An empty line between two of the user's lines that go to one place goes with them.
    for (int i = 0; i < end; ++i) {
        if (!outside(i) || !IsBlank(editor[i]))
            continue;
        int before = i - 1;
        while (before >= 0 && IsBlank(editor[before]) && outside(before))
            --before;
        int after = i + 1;
        while (after < end && IsBlank(editor[after]) && outside(after))
            ++after;
        if (before >= 0 && after < end && places[size_t(before)] != Place::None &&
            places[size_t(before)] == places[size_t(after)])
            places[size_t(i)] = places[size_t(before)];
    }

    QStringList moved[6];
    for (int i = 0; i < end; ++i)
        if (places[size_t(i)] != Place::None)
            moved[int(places[size_t(i)])] << editor[i];
    // Text typed on a marker's line: the writer writes the marker alone, so it comes into the block
    // beside it, where it stood (on a start marker above the block's lines, on an end marker or
    // the event handlers' marker below them).
    const auto besideMarker = [&](const MarkedBlock& block, const QString& startMarker, const QString& endMarker,
                                  Place above, Place below) {
        if (!block.Found())
            return;
        moved[int(above)] += TypedBesideMarker(language, editor[block.Start], startMarker);
        if (block.End < int(editor.size()))
            moved[int(below)] = TypedBesideMarker(language, editor[block.End], endMarker) + moved[int(below)];
    };
    besideMarker(code, UserCodeStartMarker(language), UserCodeEndMarker(language), Place::CodeTop, Place::CodeEnd);
    if (interface)
        besideMarker(declarations, UserDeclarationsStartMarker(language), UserDeclarationsEndMarker(language),
                     Place::DeclarationsTop, Place::DeclarationsEnd);
    if (markerAt != editor.end())
        moved[int(Place::CodeEnd)] += TypedBesideMarker(language, *markerAt, EventHandlersMarker(language));
    const auto at = [&moved](Place place) -> const QStringList& { return moved[int(place)]; };
    const auto counted = [&at](Place above, Place below) { return TextLineCount(at(above) + at(below)); };
    UserParts parts;
    parts.Head = at(Place::Head);
    parts.Code = WithMoved(at(Place::CodeTop), code.Lines(editor), at(Place::CodeEnd));
    parts.MovedToCode = counted(Place::CodeTop, Place::CodeEnd);
    if (interface) {
        parts.Declarations =
            WithMoved(at(Place::DeclarationsTop), declarations.Lines(editor), at(Place::DeclarationsEnd));
        parts.MovedToDeclarations = counted(Place::DeclarationsTop, Place::DeclarationsEnd);
    }
    return parts;
}

int TextLineCount(const QStringList& lines)
{
    return int(std::count_if(lines.begin(), lines.end(), [](const QString& line) { return !IsBlank(line); }));
}

QString MovedLinesNotice(const QString& eventsFileName, const UserParts& parts, bool asComments)
{
    const int count = parts.Moved();
    const bool one = count == 1;
    QString into;
    if (parts.MovedToDeclarations > 0 && parts.MovedToCode > 0)
        into = QStringLiteral("its \"User code declarations\" block (%1) and its \"User code\" block (%2)")
                   .arg(parts.MovedToDeclarations)
                   .arg(parts.MovedToCode);
    else if (parts.MovedToDeclarations > 0)
        into = QStringLiteral("its \"User code declarations\" block");
    else
        into = QStringLiteral("its \"User code\" block");
    if (asComments)
        into += one ? QStringLiteral(" as a comment") : QStringLiteral(" as comments");
    if (one)
        return QStringLiteral("1 line of %1 stood outside the parts Generate Code keeps: it was moved into %2, so "
                              "that it is kept when the rest of the file is written anew.")
            .arg(eventsFileName, into);
    return QStringLiteral("%1 lines of %2 stood outside the parts Generate Code keeps: they were moved into %3, in the "
                          "order they stood, so that they are kept when the rest of the file is written anew.")
        .arg(count)
        .arg(eventsFileName, into);
}

} // namespace pw
