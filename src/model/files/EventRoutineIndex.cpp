#include "model/files/EventRoutineIndex.h"

#include "model/Constants.h"
#include "model/files/CodeTokens.h"
#include "model/files/SourceScanner.h"
#include "platform/LanguageKeywords.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace pw {

namespace {

// The words of C proper: no routine is named so ("if (x) {" is no header).
bool IsCWord(QStringView word)
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char* w : CLanguageWords())
            set.insert(QString::fromLatin1(w));
        return set;
    }();
    return words.contains(word.toString());
}

// A compiler's extension ("__attribute__", "__declspec", "__inline"): it names nothing.
bool IsExtension(const CodeToken& t)
{
    return t.IsWord() && t.Text().startsWith(QLatin1String("__"));
}

} // namespace

// Reads the tokens of an events-code text once and fills the index's headers.
class RoutineReader {
public:
    RoutineReader(EventRoutineIndex& index, const std::vector<CodeState>& states)
        : m_index(index), m_states(states), m_tokens(index.m_code, index.m_language),
          m_cs(index.m_language == LanguageC ? Qt::CaseSensitive : Qt::CaseInsensitive)
    {
    }

    void ReadC();
    // noBody: the places of the routine words whose headings open no routine, as an earlier
    // reading found; those this reading finds are added.
    void ReadPascal(std::vector<std::pair<int, qsizetype>>& noBody);
    void ReadBasic();

private:
    using Header = EventRoutineIndex::Header;

    bool Unsure(const CodeToken& t) const
    {
        return t.Line < int(m_states.size()) && m_states[size_t(t.Line)] == CodeState::Unsure;
    }
    bool Is(const CodeToken& t, const char* word) const { return t.IsWord(QLatin1String(word), m_cs); }
    // Whether the token stands in the unit, before the "end." that closes it.
    bool InUnit(const CodeToken& t) const
    {
        const int end = m_index.m_unitEnd;
        return end < 0 || t.Line < end || (t.Line == end && t.Column < m_index.m_unitEndColumn);
    }
    // Where a header stands in the index: its name's key and its place in the name's list.
    struct Place {
        QString Key;
        int Index = -1;
    };
    Header& At(const Place& place) { return m_index.m_headers[place.Key][size_t(place.Index)]; }
    // A header of the routine named by the token.
    Place Add(const CodeToken& name, int headerLine, bool definition)
    {
        Header h;
        h.Name.Line = name.Line;
        h.Name.Column = name.Column;
        for (const CodeTokens::Piece& p : m_tokens.Pieces(name))
            h.Name.Pieces.push_back({p.Line, p.Column, p.Length});
        h.Definition = definition;
        h.Range.header = headerLine;
        h.Range.unsure = Unsure(name) || m_afterUnclosed;
        const QString key = m_index.Key(name.Text());
        std::vector<Header>& list = m_index.m_headers[key];
        list.push_back(std::move(h));
        return {key, int(list.size()) - 1};
    }
    // Fills in the body of a definition: its opening and closing tokens' lines (close < 0: none).
    void SetBody(Header& h, int openLine, int closeLine) const
    {
        EventRoutineRange& r = h.Range;
        r.bodyBegin = openLine + 1;
        r.bodyEnd = int(m_index.m_code.size());
        if (closeLine >= 0) {
            r.bodyEnd = r.end = closeLine;
            r.bodyBegin = std::min(r.bodyBegin, r.bodyEnd); // a routine on one line has no body lines
            r.complete = true;
        }
    }

    // C: the tokens of a statement at file scope, with the place of the parenthesis matching each.
    struct Statement {
        std::vector<CodeToken> Tokens;
        std::vector<int> Match;
        std::vector<int> Open;
        void Push(CodeToken t)
        {
            Match.push_back(-1);
            if (t.Is('(') || t.Is('[')) {
                Open.push_back(int(Tokens.size()));
            } else if ((t.Is(')') || t.Is(']')) && !Open.empty()) {
                Match.back() = Open.back();
                Match[size_t(Open.back())] = int(Tokens.size());
                Open.pop_back();
            }
            Tokens.push_back(std::move(t));
        }
        void Clear()
        {
            Tokens.clear();
            Match.clear();
            Open.clear();
        }
    };
    int DefinitionName(const Statement& s, int& first) const;
    int OldStyleHead(const Statement& s) const;
    bool DeclaresParameters(const Statement& s, int head, int from) const;
    void Prototypes(const Statement& s);
    // Passes over a block whose "{" was just read; returns the line of its "}", -1 when none.
    int SkipBraces();

    // Pascal's blocks: a routine's declarations, code (begin, case, try up to their end), asm up
    // to its end, the fields of a record or an object type.
    enum class Block : quint8 { Routine, Code, Asm, Record };
    struct Frame {
        Block Of;
        bool Body = false;                     // code: a routine's body
        int OpenLine = 0;                      // a body: the line of its "begin" or "asm"
        Place Header;                          // a routine: its header in the index, when the unit's own
        bool Object = false;                   // fields: of an object type, where routines' headings are methods
        std::pair<int, qsizetype> Word{-1, 0}; // a routine: the place of its routine word
    };
    bool PascalHeading(const CodeToken& keyword, bool implementation, int routines, Place& header, bool& body);
    std::vector<std::pair<int, qsizetype>> m_noBody;
    bool HeadingFollows() const;
    void CloseLeftOpen(std::vector<Frame>& frames, int& routines, int line, size_t from = 0);
    void ClosePascal(std::vector<Frame>& frames, int& routines, int line);
    // Passes over tokens up to and with the next ";" (not past a word that starts a part of a
    // Pascal unit or a block); returns whether the ";" was met.
    bool SkipPastSemicolon();
    bool StartsPart(const CodeToken& t) const;
    bool UnitWord(const CodeToken& t, bool implementation) const;

    EventRoutineIndex& m_index;
    const std::vector<CodeState>& m_states;
    CodeTokens m_tokens;
    // C: a "{" the text never closes. The compiler refuses such a file, and reading what follows
    // as its body would hide the routines the user meant to stand after it (and have a run write
    // them again on every save): the text after it is read once more as the file's own, each
    // definition there unsure. Bounded, as each time reads the rest of the text again.
    static constexpr int kMaxUnclosed = 16;
    int m_unclosed = 0;
    bool m_afterUnclosed = false;
    void ReadOnAfter(const CodeToken& open);
    Qt::CaseSensitivity m_cs;
};

// ----- C --------------------------------------------------------------------------------------------

int RoutineReader::SkipBraces()
{
    // A count, not a recursion: however deep the braces nest.
    for (qsizetype depth = 1; !m_tokens.AtEnd();) {
        const CodeToken t = m_tokens.Next();
        if (t.Is('{'))
            ++depth;
        else if (t.Is('}') && --depth == 0)
            return t.Line;
    }
    return -1;
}

// The place of the name a statement read up to a "{" defines as a routine, -1 when it defines
// none; first becomes the place of its first declaration specifier.
int RoutineReader::DefinitionName(const Statement& s, int& first) const
{
    const std::vector<CodeToken>& d = s.Tokens;
    // A group in parentheses after a compiler's extension is no part of the declaration.
    const auto extensionGroup = [&](int close) {
        const int open = s.Match[size_t(close)];
        return open > 0 && d[size_t(close)].Is(')') && IsExtension(d[size_t(open - 1)]) ? open - 1 : -1;
    };
    // From the end: a compiler's words (an interrupt's vector, ...) and extensions after the
    // parameters, then the parameters.
    int i = int(d.size()) - 1;
    while (i >= 0 && !d[size_t(i)].Is(')')) {
        if (!d[size_t(i)].IsWord() && d[size_t(i)].Of != CodeToken::Kind::Number)
            return -1;
        --i;
    }
    while (i >= 0 && extensionGroup(i) >= 0) {
        i = extensionGroup(i) - 1;
        while (i >= 0 && !d[size_t(i)].Is(')')) {
            if (!d[size_t(i)].IsWord() && d[size_t(i)].Of != CodeToken::Kind::Number)
                return -1;
            --i;
        }
    }
    if (i < 0 || s.Match[size_t(i)] < 1 || !d[size_t(s.Match[size_t(i)])].Is('('))
        return -1;
    const int name = s.Match[size_t(i)] - 1;
    if (!d[size_t(name)].IsWord() || IsExtension(d[size_t(name)]) || IsCWord(d[size_t(name)].Text()))
        return -1;
    // Before the name its declaration specifiers: words ("typedef" declares no routine), "*" of a
    // returned pointer, extensions.
    int words = 0;
    first = name;
    for (int j = name - 1; j >= 0;) {
        const CodeToken& t = d[size_t(j)];
        if (t.IsWord()) {
            if (Is(t, "typedef"))
                return -1;
            words += IsExtension(t) ? 0 : 1;
            first = j--;
        } else if (t.Is('*')) {
            first = j--;
        } else if (extensionGroup(j) >= 0) {
            first = extensionGroup(j);
            j = first - 1;
        } else {
            break;
        }
    }
    return words > 0 ? name : -1;
}

// The routines a statement ending in ";" declares: each declarator's name followed by its
// parameters ("void A(void), B(void);"), not a call in a value, nor a pointer's name.
void RoutineReader::Prototypes(const Statement& s)
{
    const std::vector<CodeToken>& d = s.Tokens;
    bool value = false;
    for (size_t i = 0; i < d.size(); ++i) {
        const CodeToken& t = d[i];
        if (Is(t, "typedef"))
            return;
        if (t.Is('=')) {
            value = true;
        } else if (t.Is(',')) {
            value = false;
        } else if (t.Is('(') || t.Is('[')) {
            // The name before the group, when declaration specifiers or "," stand before it.
            if (!value && t.Is('(') && i >= 2 && d[i - 1].IsWord() && !IsExtension(d[i - 1]) &&
                !IsCWord(d[i - 1].Text()) &&
                (d[i - 2].IsWord() || d[i - 2].Is('*') || d[i - 2].Is(',') || d[i - 2].Is(')')))
                Add(d[i - 1], -1, false);
            if (s.Match[i] < 0)
                return;
            i = size_t(s.Match[i]); // passes over the group: its names are parameters
        }
    }
}

// The place of the ")" that ends an old-style definition's head ("void Go(a, b)" before "int a;
// char b; {"): a name, its parameters' names alone, and a word after them; -1 when the statement
// read up to a ";" holds no such head (what a macro's use left before it aside).
int RoutineReader::OldStyleHead(const Statement& s) const
{
    const std::vector<CodeToken>& d = s.Tokens;
    for (size_t i = 1; i + 2 < d.size(); ++i) {
        if (!d[i].Is('(') || s.Match[i] < 0 || !d[i - 1].IsWord() || IsCWord(d[i - 1].Text()))
            continue;
        const size_t close = size_t(s.Match[i]);
        bool names = close > i + 1 && close + 1 < d.size() && d[close + 1].IsWord();
        for (size_t j = i + 1; names && j < close; ++j)
            names = (j - i) % 2 == 1 ? d[j].IsWord() && !IsCWord(d[j].Text()) : d[j].Is(',');
        if (names)
            return int(close);
    }
    return -1;
}

// Whether the tokens from `from` on declare only names among an old-style head's parameters
// (its "(" matched by the ")" at head): each declarator's last name before "," or the end.
bool RoutineReader::DeclaresParameters(const Statement& s, int head, int from) const
{
    const std::vector<CodeToken>& d = s.Tokens;
    const int open = s.Match[size_t(head)];
    const auto parameter = [&](const CodeToken& name) {
        for (int j = open + 1; j < head; j += 2)
            if (d[size_t(j)].Text() == name.Text())
                return true;
        return false;
    };
    const CodeToken* last = nullptr;
    for (int i = from; i <= int(d.size()); ++i) {
        if (i == int(d.size()) || d[size_t(i)].Is(',')) {
            if (!last || !parameter(*last))
                return false;
            last = nullptr;
        } else if (d[size_t(i)].Is('(') || d[size_t(i)].Is('[')) {
            if (s.Match[size_t(i)] < 0)
                return false;
            i = s.Match[size_t(i)]; // a pointer's group, an array's size
        } else if (d[size_t(i)].IsWord() && !IsCWord(d[size_t(i)].Text())) {
            last = &d[size_t(i)];
        }
    }
    return true;
}

void RoutineReader::ReadOnAfter(const CodeToken& open)
{
    m_tokens = CodeTokens(m_index.m_code, m_index.m_language);
    while (!m_tokens.AtEnd() && (m_tokens.Peek().Line < open.Line ||
                                 (m_tokens.Peek().Line == open.Line && m_tokens.Peek().Column <= open.Column)))
        m_tokens.Next();
    ++m_unclosed;
    m_afterUnclosed = true;
}

void RoutineReader::ReadC()
{
    Statement s;
    // An old-style definition's head read so far: the place of its ")", and where the
    // declaration read now began.
    int oldHead = -1;
    int declarationFrom = 0;
    while (!m_tokens.AtEnd()) {
        CodeToken t = m_tokens.Next();
        if (t.Is(';')) {
            // The declarations of an old-style definition's parameters go on up to its body.
            if (oldHead < 0 && (oldHead = OldStyleHead(s)) >= 0)
                declarationFrom = oldHead + 1;
            if (oldHead >= 0 && DeclaresParameters(s, oldHead, declarationFrom)) {
                s.Push(std::move(t));
                declarationFrom = int(s.Tokens.size());
                continue;
            }
            oldHead = -1;
            Prototypes(s);
            s.Clear();
        } else if (t.Is('{')) {
            if (oldHead >= 0) {
                // The body of an old-style definition when only its parameters' declarations
                // stand between: the head is read without them.
                Statement rest;
                for (size_t k = size_t(declarationFrom); k < s.Tokens.size(); ++k)
                    rest.Push(s.Tokens[k]);
                if (rest.Tokens.empty()) {
                    s.Tokens.resize(size_t(oldHead) + 1);
                    s.Match.resize(size_t(oldHead) + 1);
                    s.Open.clear();
                } else {
                    // No body of the head: what stands before is declarations, the rest goes on.
                    s.Tokens.resize(size_t(declarationFrom));
                    s.Match.resize(size_t(declarationFrom));
                    s.Open.clear();
                    Prototypes(s);
                    s = std::move(rest);
                }
                oldHead = -1;
            }
            int first = 0;
            const int name = DefinitionName(s, first);
            const int closing = SkipBraces();
            if (closing < 0 && m_unclosed < kMaxUnclosed)
                ReadOnAfter(t);
            if (name >= 0) {
                SetBody(At(Add(s.Tokens[size_t(name)], s.Tokens[size_t(first)].Line, true)), t.Line, closing);
                s.Clear();
            } else if (closing < 0) {
                s.Clear();
            } else {
                // A value or the members of a struct: the statement goes on after them.
                s.Push(std::move(t));
                CodeToken closed;
                closed.Of = CodeToken::Kind::Other;
                closed.View = QStringView(u"}");
                s.Push(std::move(closed));
            }
        } else if (!t.Is('}')) { // a "}" never opened closes nothing
            s.Push(std::move(t));
        }
    }
}

// ----- Pascal ---------------------------------------------------------------------------------------

bool RoutineReader::StartsPart(const CodeToken& t) const
{
    static const char* const words[] = {"begin",
                                        "asm",
                                        "var",
                                        "const",
                                        "type",
                                        "label",
                                        "procedure",
                                        "function",
                                        "constructor",
                                        "destructor",
                                        "operator",
                                        "threadvar",
                                        "resourcestring",
                                        "end",
                                        "implementation",
                                        "initialization",
                                        "finalization",
                                        "exports",
                                        "uses"};
    if (!t.IsWord())
        return false;
    for (const char* w : words)
        if (Is(t, w))
            return true;
    return false;
}

// A word of the unit's own level: inside a block (a whole unit pasted in) it ends the blocks left
// open. Most tokens are told apart by their length alone.
bool RoutineReader::UnitWord(const CodeToken& t, bool implementation) const
{
    if (!t.IsWord())
        return false;
    switch (t.Text().size()) {
    case 4: return Is(t, "unit") || Is(t, "uses");
    case 12: return Is(t, "finalization");
    case 14: return Is(t, "initialization") || (!implementation && Is(t, "implementation"));
    default: return false;
    }
}

bool RoutineReader::SkipPastSemicolon()
{
    for (int parens = 0; !m_tokens.AtEnd() && InUnit(m_tokens.Peek());) {
        const CodeToken& t = m_tokens.Peek();
        // In a parameter list "var" and "const" give a parameter's kind; another part's word
        // there ends a list the user left open, as the compiler stops there.
        if (StartsPart(t) && (parens == 0 || !(Is(t, "var") || Is(t, "const"))))
            return false;
        parens += t.Is('(') ? 1 : t.Is(')') && parens > 0 ? -1 : 0;
        const bool semicolon = parens == 0 && t.Is(';');
        m_tokens.Next();
        if (semicolon)
            return true;
    }
    return false;
}

// After "procedure" (or "function", ...): reads the heading when a name follows (else the word
// names a procedural type: "procedure(value : byte)", "procedure of object"); returns whether it
// did. A procedure of the unit's own level (routines == 0, no method) gets its header; body tells
// whether the routine's declarations and body follow (not "forward", "external", nor a heading
// before the implementation).
bool RoutineReader::PascalHeading(const CodeToken& keyword, bool implementation, int routines, Place& header,
                                  bool& body)
{
    header = {};
    body = false;
    if (m_tokens.AtEnd() || !m_tokens.Peek().IsWord() || Is(m_tokens.Peek(), "of") || StartsPart(m_tokens.Peek()))
        return false;
    const CodeToken name = m_tokens.Next();
    bool method = false; // "TThing.Name"
    while (!m_tokens.AtEnd() && m_tokens.Peek().Is('.')) {
        m_tokens.Next();
        if (!m_tokens.AtEnd() && m_tokens.Peek().IsWord() && !StartsPart(m_tokens.Peek()))
            m_tokens.Next();
        method = true;
    }
    // A heading the user has not ended (its ";" missing before the next part, a routine's
    // heading say, or the unit's end) opens no routine: what follows is not its declarations
    // and body, as the compiler stops there. So with a directive not ended (a "beginn" typed).
    bool ended = SkipPastSemicolon();
    // Directives: "forward" and "external" declare the routine only; others ("overload", a
    // compiler's "iv ...") are passed over.
    const std::pair<int, qsizetype> word{keyword.Line, keyword.Column};
    bool declaration = !implementation || std::find(m_noBody.begin(), m_noBody.end(), word) != m_noBody.end();
    while (ended && implementation && !m_tokens.AtEnd() && InUnit(m_tokens.Peek()) && m_tokens.Peek().IsWord() &&
           !StartsPart(m_tokens.Peek())) {
        declaration = declaration || Is(m_tokens.Peek(), "forward") || Is(m_tokens.Peek(), "external");
        ended = SkipPastSemicolon();
    }
    declaration = declaration || !ended;
    if (routines == 0 && !method && Is(keyword, "procedure"))
        header = Add(name, keyword.Line, !declaration);
    body = !declaration;
    return true;
}

// Whether the routine word just read begins a routine's heading: a name follows (not a
// procedural type's "(" or "of").
bool RoutineReader::HeadingFollows() const
{
    return !m_tokens.AtEnd() && m_tokens.Peek().IsWord() && !Is(m_tokens.Peek(), "of") && !StartsPart(m_tokens.Peek());
}

// A routine's heading where the blocks on the stack cannot hold one (a statement, a record's
// fields), or "implementation" inside a block: the user left them open, and the compiler stops
// there. They end before that word, so that the routines after it are read as the unit's own, as
// the check reads them too; a routine left open has no end. The blocks from the one at from on
// are closed.
void RoutineReader::CloseLeftOpen(std::vector<Frame>& frames, int& routines, int line, size_t from)
{
    for (size_t i = from; i < frames.size(); ++i) {
        if (frames[i].Of != Block::Routine)
            continue;
        --routines;
        if (frames[i].Header.Index < 0)
            continue;
        const bool opened = i + 1 < frames.size() && frames[i + 1].Body;
        Header& h = At(frames[i].Header);
        SetBody(h, opened ? frames[i + 1].OpenLine : line - 1, -1);
        h.Range.bodyEnd = std::max(h.Range.bodyBegin, line);
    }
    frames.resize(from);
}

// Closes the block on top at an "end" on the line; a routine's body closes the routine.
void RoutineReader::ClosePascal(std::vector<Frame>& frames, int& routines, int line)
{
    const Frame closed = frames.back();
    frames.pop_back();
    if (!closed.Body || frames.empty())
        return;
    if (frames.back().Header.Index >= 0)
        SetBody(At(frames.back().Header), closed.OpenLine, line);
    frames.pop_back();
    --routines;
}

void RoutineReader::ReadPascal(std::vector<std::pair<int, qsizetype>>& noBody)
{
    m_noBody = noBody;
    std::vector<Frame> frames; // a stack, however deep the blocks nest
    int routines = 0;          // the routines' frames among them
    bool implementation = false;
    // Whether the token before was "=" or "packed": "object" opens a type only there (not in
    // "procedure of object", nor as a name of a compiler that does not reserve the word).
    bool typeFollows = false;
    while (!m_tokens.AtEnd() && InUnit(m_tokens.Peek())) {
        const CodeToken t = m_tokens.Next();
        Block top = frames.empty() ? Block::Routine : frames.back().Of;
        const bool opensObject = Is(t, "object") && typeFollows;
        const bool opensRecord = Is(t, "record") || opensObject;
        typeFollows = t.Is('=') || Is(t, "packed");
        const bool routineWord = Is(t, "procedure") || Is(t, "function") || Is(t, "constructor") || Is(t, "destructor");
        if ((routineWord && (top == Block::Code || (top == Block::Record && !frames.back().Object)) &&
             HeadingFollows()) ||
            (!frames.empty() && top != Block::Asm && UnitWord(t, implementation))) {
            CloseLeftOpen(frames, routines, t.Line);
            top = Block::Routine;
        }
        if (top == Block::Asm) {
            if (Is(t, "end"))
                ClosePascal(frames, routines, t.Line);
        } else if (top == Block::Record) {
            // A record's variant part ("case ... of") ends with the record.
            if (Is(t, "end"))
                frames.pop_back();
            else if (opensRecord)
                frames.push_back(Frame{Block::Record, false, 0, {}, opensObject});
        } else if (top == Block::Code) {
            if (Is(t, "begin") || Is(t, "case") || Is(t, "try"))
                frames.push_back(Frame{Block::Code, false, 0, {}});
            else if (Is(t, "asm"))
                frames.push_back(Frame{Block::Asm, false, 0, {}});
            else if (Is(t, "end"))
                ClosePascal(frames, routines, t.Line);
        } else if (top == Block::Routine && !frames.empty() && Is(t, "end")) {
            // An "end" where a routine's declarations stand: its body never opened (a "beginn"
            // typed), and the compiler stops there. The routine ends with it, so that the
            // routines after it are read as the unit's own, not as routines inside it.
            CloseLeftOpen(frames, routines, t.Line, frames.size() - 1);
        } else if (!implementation && Is(t, "implementation")) {
            implementation = true;
        } else if (routineWord) {
            Place header;
            bool body = false;
            if (PascalHeading(t, implementation, routines, header, body) && body) {
                frames.push_back({Block::Routine, false, 0, header, false, {t.Line, t.Column}});
                ++routines;
            }
        } else if (opensRecord) {
            frames.push_back(Frame{Block::Record, false, 0, {}, opensObject});
        } else if (Is(t, "begin") || Is(t, "asm")) {
            // A routine's body, or the unit's initialization.
            const bool body = !frames.empty() && frames.back().Of == Block::Routine;
            frames.push_back(Frame{Is(t, "asm") ? Block::Asm : Block::Code, body, t.Line, {}});
        }
    }
    // The text ends inside routines: their bodies run to its end. A routine whose body never
    // began (a helper routine the user is still writing, saved before its "begin") opened none:
    // the routines read inside it are the unit's own, as the next reading finds.
    const int count = int(m_index.m_code.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].Of != Block::Routine)
            continue;
        const bool opened = i + 1 < frames.size() && frames[i + 1].Body;
        if (!opened)
            noBody.push_back(frames[i].Word);
        if (frames[i].Header.Index >= 0)
            SetBody(At(frames[i].Header), opened ? frames[i + 1].OpenLine : count - 1, -1);
    }
}

// ----- Basic ----------------------------------------------------------------------------------------

void RoutineReader::ReadBasic()
{
    bool implements = false;
    struct Open {
        Place Header;
        int Last; // the line where its header ends
    };
    std::vector<Open> open; // definitions whose "end sub" is still to come
    while (!m_tokens.AtEnd() && InUnit(m_tokens.Peek())) {
        const CodeToken t = m_tokens.Next();
        if (!implements && Is(t, "implements")) {
            implements = true;
            continue;
        }
        if (Is(t, "end") && !m_tokens.AtEnd() && Is(m_tokens.Peek(), "sub")) {
            const int line = m_tokens.Next().Line;
            for (const Open& o : open)
                SetBody(At(o.Header), o.Last, line);
            open.clear();
            continue;
        }
        if (!Is(t, "sub") || m_tokens.AtEnd() || !Is(m_tokens.Peek(), "procedure"))
            continue;
        m_tokens.Next();
        if (m_tokens.AtEnd() || !m_tokens.Peek().IsWord())
            continue;
        const CodeToken name = m_tokens.Next();
        int last = name.LastLine;
        const auto ends = [this] {
            return m_tokens.AtEnd() || !InUnit(m_tokens.Peek()) || Is(m_tokens.Peek(), "end") ||
                   Is(m_tokens.Peek(), "sub");
        };
        // The parameters, then the rest of the header's line ("as ...", "forward", "external", a
        // compiler's words).
        if (!ends() && m_tokens.Peek().Is('('))
            for (int depth = 0; !ends();) {
                const CodeToken p = m_tokens.Next();
                last = p.LastLine;
                depth += p.Is('(') ? 1 : p.Is(')') ? -1 : 0;
                if (depth <= 0)
                    break;
            }
        bool declaration = !implements;
        while (!ends() && m_tokens.Peek().Line == last) {
            declaration = declaration || Is(m_tokens.Peek(), "forward") || Is(m_tokens.Peek(), "external");
            m_tokens.Next();
        }
        const Place header = Add(name, t.Line, !declaration);
        if (!declaration)
            open.push_back({header, last});
    }
    for (const Open& o : open)
        SetBody(At(o.Header), o.Last, -1);
}

// ----- The index ------------------------------------------------------------------------------------

namespace {

// The first line whose code holds the word (any letter case) whole, -1 when none.
int LineWithWord(const QStringList& code, QLatin1String word)
{
    for (int i = 0; i < code.size(); ++i) {
        const QString& line = code[i];
        for (qsizetype at = line.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
             at = line.indexOf(word, at + 1, Qt::CaseInsensitive)) {
            const qsizetype after = at + word.size();
            if ((at == 0 || !IsIdentifierChar(line[at - 1])) &&
                (after >= line.size() || !IsIdentifierChar(line[after])))
                return i;
        }
    }
    return -1;
}

} // namespace

EventRoutineIndex::EventRoutineIndex(const QStringList& lines, int language) : m_language(language)
{
    CodeReading reading = ReadCode(lines, language);
    m_code = std::move(reading.Code);
    if (language != LanguageC && language != LanguagePascal && language != LanguageBasic)
        return;
    // Pascal and Basic: nothing after the unit's end counts; it is looked for after the unit's
    // implementation part begins (anywhere when it has none).
    if (language != LanguageC) {
        const int implementation =
            LineWithWord(m_code, QLatin1String(language == LanguagePascal ? "implementation" : "implements"));
        m_unitEnd = UnitEndLine(m_code, implementation + 1, &m_unitEndColumn);
    }
    if (language == LanguagePascal) {
        // Read again while a reading finds routines that opened no body, a few times at most:
        // each reading is linear in the text.
        std::vector<std::pair<int, qsizetype>> noBody;
        for (int pass = 0; pass < 4; ++pass) {
            const size_t known = noBody.size();
            m_headers.clear();
            RoutineReader(*this, reading.States).ReadPascal(noBody);
            if (noBody.size() == known)
                break;
        }
        return;
    }
    RoutineReader reader(*this, reading.States);
    if (language == LanguageC)
        reader.ReadC();
    else
        reader.ReadBasic();
}

QString EventRoutineIndex::Key(QStringView name) const
{
    return m_language == LanguageC ? name.toString() : name.toString().toLower();
}

const EventRoutineIndex::Header* EventRoutineIndex::Counted(const QString& routineName) const
{
    const auto it = m_headers.constFind(Key(routineName));
    if (it == m_headers.cend())
        return nullptr;
    // The definition the compiler certainly reads, else one it may read.
    const Header* unsure = nullptr;
    for (const Header& h : *it) {
        if (!h.Definition)
            continue;
        if (!h.Range.unsure)
            return &h;
        if (!unsure)
            unsure = &h;
    }
    return unsure;
}

bool EventRoutineIndex::Defines(const QString& routineName) const
{
    return Counted(routineName) != nullptr;
}

QStringList EventRoutineIndex::Missing(const QStringList& routineNames) const
{
    QStringList missing;
    for (const QString& name : routineNames)
        if (!Defines(name))
            missing << name;
    return missing;
}

std::vector<EventRoutineIndex::Mention> EventRoutineIndex::Mentions(const QString& routineName) const
{
    std::vector<Mention> mentions;
    const auto it = m_headers.constFind(Key(routineName));
    if (it != m_headers.cend())
        for (const Header& h : *it)
            mentions.push_back(h.Name);
    return mentions;
}

EventRoutineRange EventRoutineIndex::Find(const QString& routineName) const
{
    const Header* h = Counted(routineName);
    if (!h)
        return {};
    EventRoutineRange r = h->Range;
    r.found = true;
    return r;
}

int InsertBeforeUnitEnd(QStringList& lines, const EventRoutineIndex& index, const QStringList& inserted)
{
    int at = index.UnitEnd();
    if (at < 0) {
        at = int(lines.size());
        lines += inserted;
        return at;
    }
    // Code before the "end." on its line stays before what goes in.
    const qsizetype column = index.UnitEndColumn();
    if (!index.Code()[at].left(column).trimmed().isEmpty()) {
        const QString line = lines[at];
        lines[at] = line.left(column);
        lines.insert(at + 1, line.mid(column));
        ++at;
    }
    lines = lines.mid(0, at) + inserted + lines.mid(at);
    return at;
}

} // namespace pw
