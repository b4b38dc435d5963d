#include "codegen/EventsCodeParts.h"

#include "codegen/EventRoutines.h"
#include "codegen/EventsCodeFile.h"
#include "model/Constants.h"
#include "model/LineComments.h"
#include "model/files/SourceScanner.h"
#include "platform/ComponentTextChars.h"

#include <QHash>
#include <QSet>
#include <QStringView>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace pw {

// ----- the markers -----------------------------------------------------------------------------------

QString EventsCodeMarkerText(int language, EventsCodeMarker marker)
{
    switch (marker) {
    case EventsCodeMarker::DeclarationsStart: return UserDeclarationsStartMarker(language);
    case EventsCodeMarker::DeclarationsEnd: return UserDeclarationsEndMarker(language);
    case EventsCodeMarker::CodeStart: return UserCodeStartMarker(language);
    case EventsCodeMarker::CodeEnd: return UserCodeEndMarker(language);
    case EventsCodeMarker::Handlers: return EventHandlersMarker(language);
    }
    return {};
}

QString EventsCodeMarkerName(EventsCodeMarker marker)
{
    switch (marker) {
    case EventsCodeMarker::DeclarationsStart: return QStringLiteral("User code declarations");
    case EventsCodeMarker::DeclarationsEnd: return QStringLiteral("End of User code declarations");
    case EventsCodeMarker::CodeStart: return QStringLiteral("User code");
    case EventsCodeMarker::CodeEnd: return QStringLiteral("End of User code");
    case EventsCodeMarker::Handlers: return QStringLiteral("Event Handlers");
    }
    return {};
}

QString ImplementationLine(int language)
{
    return language == LanguagePascal  ? QStringLiteral("implementation")
           : language == LanguageBasic ? QStringLiteral("implements")
                                       : QString();
}

namespace {

bool HasDeclarations(int language)
{
    return language == LanguagePascal || language == LanguageBasic;
}

std::vector<EventsCodeMarker> MarkersOf(int language)
{
    if (HasDeclarations(language))
        return {EventsCodeMarker::DeclarationsStart, EventsCodeMarker::DeclarationsEnd, EventsCodeMarker::CodeStart,
                EventsCodeMarker::CodeEnd, EventsCodeMarker::Handlers};
    return {EventsCodeMarker::CodeStart, EventsCodeMarker::CodeEnd, EventsCodeMarker::Handlers};
}

bool IsBlank(const QString& line)
{
    return line.trimmed().isEmpty();
}

bool HoldsCode(const QString& code)
{
    return std::any_of(code.begin(), code.end(), [](QChar c) { return !c.isSpace(); });
}

} // namespace

std::vector<MarkerLine> EventsCodeMarkerLines(const QStringList& lines, int language)
{
    const std::vector<EventsCodeMarker> kinds = MarkersOf(language);
    std::vector<QString> texts;
    for (const EventsCodeMarker kind : kinds)
        texts.push_back(EventsCodeMarkerText(language, kind));
    // The lines holding a marker's text (the first on the line: the rest is inside its comment).
    std::vector<MarkerLine> candidates;
    for (int i = 0; i < int(lines.size()); ++i) {
        MarkerLine found{i, -1, EventsCodeMarker::Handlers};
        for (size_t k = 0; k < kinds.size(); ++k) {
            const qsizetype at = lines[i].indexOf(texts[k]);
            if (at >= 0 && (found.Column < 0 || at < found.Column))
                found = {i, at, kinds[k]};
        }
        if (found.Column >= 0)
            candidates.push_back(found);
    }
    // A text starts a comment when the reader stands in code right before it: a ";" put there is
    // read as code, and what stands before it on the line reads as it does without it. The text
    // is read up to the first handlers' marker first, as nothing after a real one concerns the
    // parts; only when that one is no marker does the reading go on to the last.
    std::vector<MarkerLine> markers;
    std::vector<MarkerLine> enclosed;
    for (size_t judged = 0; judged < candidates.size();) {
        size_t last = judged;
        if (judged == 0)
            while (last + 1 < candidates.size() && candidates[last].Marker != EventsCodeMarker::Handlers)
                ++last;
        else
            last = candidates.size() - 1;
        const QStringList read = lines.mid(0, candidates[last].Line + 1);
        QStringList probe = read;
        for (size_t c = judged; c <= last; ++c)
            probe[candidates[c].Line].insert(candidates[c].Column, u';');
        const QStringList code = CodeLines(read, language);
        const QStringList probed = CodeLines(probe, language);
        for (size_t c = judged; c <= last; ++c) {
            const MarkerLine& m = candidates[c];
            const QString& p = probed[m.Line];
            const bool real = m.Column < p.size() && p[m.Column] == u';' &&
                              QStringView(p).left(m.Column) == QStringView(code[m.Line]).left(m.Column);
            (real ? markers : enclosed).push_back(m);
            if (real && m.Marker == EventsCodeMarker::Handlers)
                return markers;
        }
        judged = last + 1;
    }
    // A text that ends inside a comment that never closes (a broken file) keeps the writer's frame:
    // a marker text after the last code and the last real marker counts.
    if (!enclosed.empty()) {
        const QStringList code = CodeLines(lines + QStringList{QStringLiteral(";")}, language);
        if (!code.last().contains(u';')) {
            int after = markers.empty() ? -1 : markers.back().Line;
            for (int i = int(lines.size()) - 1; i > after; --i)
                if (HoldsCode(code[i]))
                    after = i;
            for (const MarkerLine& m : enclosed)
                if (m.Line > after)
                    markers.push_back(m);
            std::sort(markers.begin(), markers.end(),
                      [](const MarkerLine& a, const MarkerLine& b) { return a.Line < b.Line; });
            const auto handlers = std::find_if(markers.begin(), markers.end(), [](const MarkerLine& m) {
                return m.Marker == EventsCodeMarker::Handlers;
            });
            if (handlers != markers.end())
                markers.erase(handlers + 1, markers.end());
        }
    }
    return markers;
}

// ----- the parts of the text -------------------------------------------------------------------------

namespace {

constexpr int kDeclarations = 0;
constexpr int kCode = 1;

// The block of a marker of the blocks (the handlers' marker is none of them).
int BlockOf(EventsCodeMarker marker)
{
    return marker == EventsCodeMarker::DeclarationsStart || marker == EventsCodeMarker::DeclarationsEnd ? kDeclarations
                                                                                                        : kCode;
}

bool IsStart(EventsCodeMarker marker)
{
    return marker == EventsCodeMarker::DeclarationsStart || marker == EventsCodeMarker::CodeStart;
}

// A piece of the text between two of its marker lines (or "implementation"), and the block it
// belongs to.
struct Segment {
    int From = 0;              // its first line
    int To = 0;                // the line after its last
    int Upper = -1;            // the index in Layout::Bounds of the line above it; -1 at the top
    int Lower = -1;            // that of the line after it; -1 at the end of the parts
    int Block = -1;            // -1 outside the blocks
    bool StartMissing = false; // its block's lines end at the block's end marker, which lacks its start
    bool EndMended = false;    // the line after it is not its block's end marker
};

struct Bound {
    int Line;
    std::optional<EventsCodeMarker> Marker; // none for "implementation"
    qsizetype Column = 0;
};

// The text's marker lines and the pieces between them (see the header).
struct Layout {
    std::vector<Bound> Bounds; // the marker lines above the handlers' marker and "implementation"
    std::vector<Segment> Segments;
    int Handlers = -1;
    qsizetype HandlersColumn = 0;
    int Split = -1;
    std::array<int, 2> Start{-1, -1}; // the first start marker of each block
    std::array<int, 2> End{-1, -1};   // its first end marker
    int RegionEnd = 0;                // the parts are the lines above it
    int SectionStart = 0;             // the event handler section

    Layout(int language, const QStringList& lines)
    {
        const int count = int(lines.size());
        for (const MarkerLine& m : EventsCodeMarkerLines(lines, language)) {
            if (m.Marker == EventsCodeMarker::Handlers) {
                Handlers = m.Line;
                HandlersColumn = m.Column;
                break;
            }
            int& first = IsStart(m.Marker) ? Start[size_t(BlockOf(m.Marker))] : End[size_t(BlockOf(m.Marker))];
            if (first < 0)
                first = m.Line;
            Bounds.push_back({m.Line, m.Marker, m.Column});
        }
        const QString split = ImplementationLine(language);
        const int limit = Handlers >= 0 ? Handlers : count;
        for (int i = 0; !split.isEmpty() && i < limit && Split < 0; ++i)
            if (lines[i].simplified() == split)
                Split = i;
        if (Split >= 0) {
            Bounds.push_back({Split, std::nullopt});
            std::sort(Bounds.begin(), Bounds.end(), [](const Bound& a, const Bound& b) { return a.Line < b.Line; });
        }
        if (Handlers >= 0) {
            RegionEnd = Handlers;
            SectionStart = Handlers + 1;
        } else if (!Bounds.empty()) {
            // Without the handlers' marker the section follows the last marker and the empty line
            // after it, unless a block opened there runs on to the end.
            const Bound& last = Bounds.back();
            if (last.Marker && IsStart(*last.Marker) && End[size_t(BlockOf(*last.Marker))] < 0) {
                SectionStart = count;
            } else {
                SectionStart = last.Line + 1;
                if (SectionStart < count && IsBlank(lines[SectionStart]))
                    ++SectionStart;
            }
            RegionEnd = SectionStart;
        }
        for (int k = 0; k <= int(Bounds.size()); ++k) {
            Segment s;
            s.Upper = k > 0 ? k - 1 : -1;
            s.Lower = k < int(Bounds.size()) ? k : -1;
            s.From = s.Upper >= 0 ? Bounds[size_t(s.Upper)].Line + 1 : 0;
            s.To = s.Lower >= 0 ? Bounds[size_t(s.Lower)].Line : RegionEnd;
            const std::optional<EventsCodeMarker> upper = MarkerAt(s.Upper);
            const std::optional<EventsCodeMarker> lower = MarkerAt(s.Lower);
            const auto endOf = [&](const std::optional<EventsCodeMarker>& m, int block) {
                return m && !IsStart(*m) && BlockOf(*m) == block;
            };
            if (upper && IsStart(*upper)) {
                s.Block = BlockOf(*upper); // after its start marker
            } else if (upper && lower && !IsStart(*upper) && IsStart(*lower) && BlockOf(*upper) == BlockOf(*lower)) {
                s.Block = BlockOf(*upper); // between its markers in the wrong order
            } else if (lower && !IsStart(*lower) && Start[size_t(BlockOf(*lower))] < 0) {
                s.Block = BlockOf(*lower); // above its end marker, without a start marker
                s.StartMissing = true;
            }
            s.EndMended = s.Block >= 0 && !endOf(lower, s.Block) && s.To < count;
            Segments.push_back(s);
        }
    }

    std::optional<EventsCodeMarker> MarkerAt(int bound) const
    {
        return bound >= 0 ? Bounds[size_t(bound)].Marker : std::nullopt;
    }
};

} // namespace

int EventHandlerSectionStart(int language, const QStringList& lines)
{
    return Layout(language, lines).SectionStart;
}

// ----- the writer's own lines ----------------------------------------------------------------------

namespace {

// The simplified line with each number standing alone (not in a name) as "0".
QString NumbersAsZero(const QString& simplified)
{
    QString key;
    key.reserve(simplified.size());
    for (qsizetype i = 0; i < simplified.size();) {
        qsizetype end = i + 1;
        if (componenttext::IsIdentStart(simplified[i])) {
            while (end < simplified.size() && componenttext::IsIdentChar(simplified[end]))
                ++end;
            key += QStringView(simplified).mid(i, end - i);
        } else if (componenttext::IsDigit(simplified[i])) {
            while (end < simplified.size() && componenttext::IsDigit(simplified[end]))
                ++end;
            key += u'0';
        } else {
            key += simplified[i];
        }
        i = end;
    }
    return key;
}

QSet<QString> SimplifiedSet(const QStringList& lines)
{
    QSet<QString> set;
    set.reserve(lines.size());
    for (const QString& line : lines)
        set.insert(line.simplified());
    return set;
}

// The project name the file's head was written under: its first line with text when it is the
// first line of the writer's head for a name (see WrittenLines::HeadFor); empty otherwise.
QString WrittenUnder(const WrittenLines& written, const QStringList& editor)
{
    if (!written.HeadFor)
        return {};
    const auto first = std::find_if(editor.begin(), editor.end(), [](const QString& line) { return !IsBlank(line); });
    if (first == editor.end())
        return {};
    const QChar stand = u'\x01';
    const QString form = written.HeadFor(QString(stand)).value(0).simplified();
    const qsizetype at = form.indexOf(stand);
    const QString line = first->simplified();
    if (at < 0 || line.size() <= form.size() - 1 || !line.startsWith(QStringView(form).left(at)) ||
        !line.endsWith(QStringView(form).mid(at + 1)))
        return {};
    const QString name = line.mid(at, line.size() - (form.size() - 1));
    if (name == written.Name || !componenttext::IsIdentStart(name.front()) ||
        !std::all_of(name.begin(), name.end(), [](QChar c) { return componenttext::IsIdentChar(c); }))
        return {};
    return name;
}

// Tells the writer's own lines from the user's (see the header).
class WrittenLineRecogniser {
public:
    enum class Kind { User, Head, Written };
    WrittenLineRecogniser(const WrittenLines& written, QString writtenUnder)
        : m_written(written), m_writtenUnder(std::move(writtenUnder))
    {
    }
    // A line above the declarations block (top) is the writer's also with other numbers.
    Kind Recognise(const QString& line, bool top) const;

private:
    struct Texts {
        QSet<QString> Head; // simplified, as every line is compared
        QSet<QString> Other;
    };
    bool IsShaped(const QString& text) const;
    const QSet<QString>& ShapesOf(const QString& name, bool former) const;

    const WrittenLines& m_written;
    QString m_writtenUnder;
    // Made when first needed: the texts for the first line read, the shapes for the first line
    // at the top that is none of them, those of a name for the first such line holding it.
    mutable std::optional<Texts> m_texts;
    mutable std::optional<QSet<QString>> m_shapes;
    mutable std::array<QHash<QString, QSet<QString>>, 2> m_named; // the project's names, the last run's
};

QSet<QString> ShapeSet(const QStringList& shaped)
{
    QSet<QString> shapes;
    shapes.reserve(shaped.size());
    for (const QString& written : shaped)
        shapes.insert(NumbersAsZero(written.simplified()));
    return shapes;
}

const QSet<QString>& WrittenLineRecogniser::ShapesOf(const QString& name, bool former) const
{
    QHash<QString, QSet<QString>>& named = m_named[former ? 1 : 0];
    auto found = named.find(name);
    if (found == named.end()) {
        QStringList shaped;
        if (m_written.NamedShapes)
            m_written.NamedShapes(name, former, shaped);
        found = named.insert(name, ShapeSet(shaped));
    }
    return *found;
}

// Whether the simplified text is a line the writer writes with other numbers: one of its shapes
// that name nothing, or one of those of a name in the text (a whole name, or the part of one
// before a "_": a caption array is named after its object), the project's first.
bool WrittenLineRecogniser::IsShaped(const QString& text) const
{
    if (!m_shapes) {
        QStringList shaped;
        if (m_written.Shapes)
            m_written.Shapes(shaped);
        m_shapes = ShapeSet(shaped);
    }
    const QString key = NumbersAsZero(text);
    if (m_shapes->contains(key))
        return true;
    for (const bool former : {false, true}) {
        for (qsizetype i = 0; i < text.size();) {
            if (!componenttext::IsIdentStart(text[i])) {
                ++i;
                continue;
            }
            qsizetype end = i + 1;
            while (end < text.size() && componenttext::IsIdentChar(text[end]))
                ++end;
            for (qsizetype cut = i + 1; cut <= end; ++cut)
                if ((cut == end || text[cut] == u'_') && ShapesOf(text.mid(i, cut - i), former).contains(key))
                    return true;
            i = end;
        }
    }
    return false;
}

WrittenLineRecogniser::Kind WrittenLineRecogniser::Recognise(const QString& line, bool top) const
{
    const QString text = line.simplified();
    if (!m_texts) {
        QStringList head = m_written.Head;
        if (!m_writtenUnder.isEmpty())
            head += m_written.HeadFor(m_writtenUnder);
        m_texts = Texts{SimplifiedSet(head), SimplifiedSet(m_written.Top + m_written.Other)};
    }
    if (m_texts->Head.contains(text))
        return Kind::Head;
    if (m_texts->Other.contains(text))
        return Kind::Written;
    if (!top)
        return Kind::User;
    return IsShaped(text) ? Kind::Written : Kind::User;
}

} // namespace

// ----- reading the editor ----------------------------------------------------------------------------

namespace {

// Where a line of the editor goes: the head kept under the generated one, or a block.
enum Place { kNone = -1, kHead = 0, kInDeclarations = 1, kInCode = 2 };

// What the user typed on a marker's line besides the marker (at column), as lines to keep (none
// when the line holds the marker alone): the text before it as it stands, the text after it,
// which the marker's comment takes in, as a comment.
QStringList TypedBesideMarker(int language, const QString& line, qsizetype column, const QString& marker)
{
    QStringList typed;
    QString before = line.left(column);
    while (!before.isEmpty() && before.back().isSpace())
        before.chop(1);
    const QString after = line.mid(column + marker.size()).trimmed();
    if (!IsBlank(before))
        typed << before;
    if (!after.isEmpty()) {
        // As a comment of its own the text must not become a marker (the text after "End of User
        // code" was "Event Handlers"): then it is commented twice.
        QStringList comment = CommentedOut(language, {after});
        if (!EventsCodeMarkerLines(comment, language).empty())
            comment = CommentedOut(language, comment);
        typed << comment;
    }
    return typed;
}

// A line of a part, with its place in the editor (the line it stood on; several from one line in
// their order) and whether it was moved there.
struct PartLine {
    int Line;
    int Order;
    QString Text;
    bool Moved;
};

// The lines of a part in the order they stood; a block holding only the empty line the writer
// puts into an empty block holds the moved ones alone.
QStringList PartText(std::vector<PartLine> lines, int& moved)
{
    std::stable_sort(lines.begin(), lines.end(), [](const PartLine& a, const PartLine& b) {
        return a.Line != b.Line ? a.Line < b.Line : a.Order < b.Order;
    });
    QStringList own;
    QStringList text;
    QStringList movedText;
    for (const PartLine& line : lines)
        (line.Moved ? movedText : own) << line.Text;
    const bool emptyBlock = own.size() == 1 && own.first().isEmpty() && !movedText.isEmpty();
    for (const PartLine& line : lines)
        if (line.Moved || !emptyBlock)
            text << line.Text;
    moved = TextLineCount(movedText);
    return text;
}

} // namespace

UserParts ReadUserParts(int language, const QStringList& editor, const WrittenLines& written)
{
    const bool interface = HasDeclarations(language);
    const Layout layout(language, editor);
    const int end = layout.RegionEnd;
    const WrittenLineRecogniser recogniser(written, WrittenUnder(written, editor));

    // The block of each line above the handler section: -1 outside the blocks, -2 a marker line
    // or "implementation".
    constexpr int kOutside = -1;
    constexpr int kBound = -2;
    std::vector<int> part(size_t(end), kOutside);
    for (const Bound& bound : layout.Bounds)
        part[size_t(bound.Line)] = kBound;
    for (const Segment& s : layout.Segments) {
        if (s.Block < 0)
            continue;
        int from = s.From;
        int to = s.To;
        if (s.StartMissing) {
            // The block begins after the writer's last line above it.
            for (int j = to - 1; j >= from; --j)
                if (!IsBlank(editor[j]) && recogniser.Recognise(editor[j], s.Block == kDeclarations || !interface) !=
                                               WrittenLineRecogniser::Kind::User) {
                    from = j + 1;
                    break;
                }
        }
        // The empty line the writer puts between a block's marker and its own lines.
        if (s.StartMissing && from < to && IsBlank(editor[from]))
            ++from;
        if (s.EndMended && to > from && IsBlank(editor[to - 1]))
            --to;
        std::fill(part.begin() + from, part.begin() + to, s.Block);
    }
    // Each block's first and last line, its markers included.
    std::array<int, 2> first{-1, -1};
    std::array<int, 2> last{-1, -1};
    const auto extend = [&](int block, int line) {
        if (first[size_t(block)] < 0 || line < first[size_t(block)])
            first[size_t(block)] = line;
        last[size_t(block)] = std::max(last[size_t(block)], line);
    };
    for (int i = 0; i < end; ++i)
        if (part[size_t(i)] >= 0)
            extend(part[size_t(i)], i);
    for (const Bound& bound : layout.Bounds)
        if (bound.Marker)
            extend(BlockOf(*bound.Marker), bound.Line);
    const bool codeFound = first[kCode] >= 0;
    int top = end;
    for (const int anchor : {first[kDeclarations], layout.Split, first[kCode]})
        if (anchor >= 0)
            top = std::min(top, anchor);

    // The user's lines outside the blocks; the head ends with the first line the writer writes
    // after it.
    const auto outside = [&](int i) { return part[size_t(i)] == kOutside; };
    std::vector<bool> typed(size_t(end), false);
    int headEnd = interface ? top : 0;
    for (int i = 0; i < end; ++i) {
        if (!outside(i) || IsBlank(editor[i]))
            continue;
        const WrittenLineRecogniser::Kind kind = recogniser.Recognise(editor[i], i < top);
        typed[size_t(i)] = kind == WrittenLineRecogniser::Kind::User;
        if (kind == WrittenLineRecogniser::Kind::Written && i < headEnd)
            headEnd = i;
    }
    const auto placeOf = [&](int i) {
        if (i < headEnd)
            return kHead;
        if (codeFound && i > last[kCode])
            return kInCode;
        if (interface && (layout.Split >= 0 ? i < layout.Split : !codeFound || i < first[kCode]))
            return kInDeclarations;
        return kInCode;
    };
    std::vector<int> places(size_t(end), kNone);
    for (int i = 0; i < end; ++i)
        if (typed[size_t(i)])
            places[size_t(i)] = placeOf(i);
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
        if (before >= 0 && after < end && places[size_t(before)] != kNone &&
            places[size_t(before)] == places[size_t(after)])
            places[size_t(i)] = places[size_t(before)];
    }

    std::array<std::vector<PartLine>, 3> parts;
    for (int i = 0; i < end; ++i) {
        if (places[size_t(i)] != kNone)
            parts[size_t(places[size_t(i)])].push_back({i, 0, editor[i], true});
        else if (part[size_t(i)] >= 0)
            parts[size_t(part[size_t(i)] + 1)].push_back({i, 0, editor[i], false});
    }
    // Text typed on a marker's line: the writer writes the marker alone, so it comes into the
    // block beside it, where it stood: the block below the marker, else the one above it.
    const auto besideMarker = [&](int line, qsizetype column, EventsCodeMarker marker, int place) {
        const QStringList beside =
            TypedBesideMarker(language, editor[line], column, EventsCodeMarkerText(language, marker));
        for (int k = 0; k < beside.size(); ++k)
            parts[size_t(place)].push_back({line, k, beside[k], true});
    };
    for (int k = 0; k < int(layout.Bounds.size()); ++k) {
        const Bound& bound = layout.Bounds[size_t(k)];
        if (!bound.Marker)
            continue;
        const Segment& below = layout.Segments[size_t(k + 1)];
        const Segment& above = layout.Segments[size_t(k)];
        const int place = below.Block >= 0 ? below.Block + 1 : above.Block >= 0 ? above.Block + 1 : placeOf(bound.Line);
        besideMarker(bound.Line, bound.Column, *bound.Marker, place);
    }
    if (layout.Handlers >= 0)
        besideMarker(layout.Handlers, layout.HandlersColumn, EventsCodeMarker::Handlers, kInCode);

    UserParts result;
    int headMoved = 0;
    result.Head = PartText(parts[kHead], headMoved);
    result.Code = PartText(parts[kInCode], result.MovedToCode);
    if (interface)
        result.Declarations = PartText(parts[kInDeclarations], result.MovedToDeclarations);

    // What was mended: a block with one of its markers, or with both in the wrong order; the
    // handlers' marker when the file has the blocks' markers.
    bool anyMarker = false;
    for (const int block : {kDeclarations, kCode}) {
        if (block == kDeclarations && !interface)
            continue;
        const int start = layout.Start[size_t(block)];
        const int stop = layout.End[size_t(block)];
        const EventsCodeMarker startMarker =
            block == kCode ? EventsCodeMarker::CodeStart : EventsCodeMarker::DeclarationsStart;
        const EventsCodeMarker endMarker =
            block == kCode ? EventsCodeMarker::CodeEnd : EventsCodeMarker::DeclarationsEnd;
        anyMarker = anyMarker || start >= 0 || stop >= 0;
        if (start < 0 && stop >= 0)
            result.Missing.push_back(startMarker);
        else if (start >= 0 && stop < 0)
            result.Missing.push_back(endMarker);
        else if (start >= 0 && stop < start)
            result.Swapped.insert(result.Swapped.end(), {startMarker, endMarker});
    }
    if (layout.Handlers < 0 && anyMarker)
        result.Missing.push_back(EventsCodeMarker::Handlers);
    result.SectionStart = layout.SectionStart;
    return result;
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

QString MendedMarkersNotice(const QString& eventsFileName, int language, const UserParts& parts,
                            const QStringList& written)
{
    const auto lineOf = [&](EventsCodeMarker marker) {
        return QString::number(written.indexOf(EventsCodeMarkerText(language, marker)) + 1);
    };
    QStringList mended;
    for (const EventsCodeMarker marker : parts.Missing)
        mended << QStringLiteral("the \"%1\" line was missing and was written again at line %2")
                      .arg(EventsCodeMarkerName(marker), lineOf(marker));
    for (size_t i = 0; i + 1 < parts.Swapped.size(); i += 2)
        mended << QStringLiteral("the \"%1\" and \"%2\" lines stood in the wrong order and were written again in "
                                 "order at lines %3 and %4")
                      .arg(EventsCodeMarkerName(parts.Swapped[i]), EventsCodeMarkerName(parts.Swapped[i + 1]),
                           lineOf(parts.Swapped[i]), lineOf(parts.Swapped[i + 1]));
    const bool one = parts.Missing.size() == 1 && parts.Swapped.empty();
    return QStringLiteral("Generate Code mended the marker lines of %1: %2. Each line typed around %3 was kept once, "
                          "in its order.")
        .arg(eventsFileName, mended.join(QStringLiteral("; ")), one ? QStringLiteral("it") : QStringLiteral("them"));
}

} // namespace pw
