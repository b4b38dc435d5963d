/*
 * Carries a code box's user-written lines across changes of language by turning them into checked
 * comment pieces and back. SplitCodeBox separates a box into its own lines and at most one
 * verified piece per other language. UserLines diffs own lines against the base text to produce a
 * piece, RestoredLines puts a piece back into a base, and JoinCodeBox writes pieces in front of
 * the closing line of the last routine. CodeBoxInLanguage chains these steps: split, restore the
 * target language's piece, diff the source language's lines, then carry those along with the third
 * language's piece.
 */
#include "model/settings/CarriedCode.h"

#include "model/Constants.h"
#include "model/LineComments.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <algorithm>

namespace pw {

namespace {

// Indexed by language - 1; these are exactly the names Header writes and ReadHeader's pattern
// accepts.
const char* const kPieceLanguageNames[3] = {"C", "Pascal", "Basic"};

QString PieceLanguageName(int language)
{
    return language >= 1 && language <= 3 ? QLatin1String(kPieceLanguageNames[language - 1]) : QString();
}

int PieceLanguageNamed(const QString& name)
{
    // Returns 0 for any other name, but ReadHeader's pattern only admits the three names, so a
    // parsed header always gets 1..3.
    for (int language = 1; language <= 3; ++language)
        if (name == QLatin1String(kPieceLanguageNames[language - 1]))
            return language;
    return 0;
}

// Eight hex digits over everything a piece restores: the language, the places and the lines.
QString PieceCheck(const CarriedLines& c)
{
    // The digest covers Language, Before and After, joined by spaces and ended by a newline, then
    // each line followed by a newline. Editing any carried line or any header number therefore
    // changes the check, and SplitCodeBox then keeps the piece as the box's own comments.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QStringLiteral("%1 %2 %3\n").arg(c.Language).arg(c.Before).arg(c.After).toUtf8());
    for (const QString& line : c.Lines) {
        hash.addData(line.toUtf8());
        hash.addData(QByteArrayView("\n"));
    }
    // toHex gives lowercase digits, which ReadHeader's pattern requires.
    return QString::fromLatin1(hash.result().toHex().left(8));
}

QString Header(const CarriedLines& c, const QString& mark, const QString& indent)
{
    const QString name = PieceLanguageName(c.Language);
    // The text after mark must match ReadHeader's pattern character for character, so a change
    // here needs the same change there.
    return indent + mark +
           QStringLiteral(" Your %1 lines, restored when back in %1 (%2 %3 %4 %5):")
               .arg(name)
               .arg(c.Before)
               .arg(c.After)
               .arg(c.Lines.size())
               .arg(PieceCheck(c));
}

struct PieceHeader {
    // Language, Before and After are filled in; Lines stays empty until SplitCodeBox reads the
    // following lines.
    CarriedLines Piece; // without its lines
    int Count = 0;      // the lines that follow
    QString Check;
};

// The header of a piece in a box whose comment mark is mark; none for any other line.
std::optional<PieceHeader> ReadHeader(const QString& line, const QString& mark)
{
    // The backreference requires the same language name twice, and each number has at most six
    // digits, so toInt cannot overflow.
    static const QRegularExpression form(QStringLiteral("^ Your (C|Pascal|Basic) lines, restored when back in \\1 "
                                                        "\\((\\d{1,6}) (\\d{1,6}) (\\d{1,6}) ([0-9a-f]{8})\\):$"));
    // Trimming lets the indentation JoinCodeBox adds, and any trailing spaces, pass.
    const QString text = line.trimmed();
    if (!text.startsWith(mark))
        return std::nullopt;
    const QRegularExpressionMatch m = form.match(QStringView(text).mid(mark.size()));
    if (!m.hasMatch())
        return std::nullopt;
    PieceHeader header;
    header.Piece.Language = PieceLanguageNamed(m.captured(1));
    header.Piece.Before = m.captured(2).toInt();
    header.Piece.After = m.captured(3).toInt();
    header.Count = m.captured(4).toInt();
    header.Check = m.captured(5);
    return header;
}

// A carried line ends in "|" where it would end in a backslash, which would take the next line
// into a C comment, or ends in "|" itself; the reader takes one "|" off such a line.
bool NeedsEnd(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && line[end - 1].isSpace())
        --end;
    return line.endsWith(u'|') || (end > 0 && line[end - 1] == u'\\');
}

QString CarriedLine(const QString& line, const QString& mark, const QString& indent)
{
    // For example, "a|" is written as mark + "|a||", and the reader takes one "|" off to give "a|"
    // back.
    return indent + mark + u'|' + line + (NeedsEnd(line) ? QStringLiteral("|") : QString());
}

// The line a carried line stands for; none for a line that is not one.
std::optional<QString> ReadCarriedLine(const QString& line, const QString& mark)
{
    qsizetype indent = 0;
    while (indent < line.size() && line[indent].isSpace())
        ++indent;
    const QStringView rest = QStringView(line).mid(indent);
    if (!rest.startsWith(mark) || !rest.mid(mark.size()).startsWith(u'|'))
        return std::nullopt;
    QString text = rest.mid(mark.size() + 1).toString();
    // A line that needed an end but has none cannot have come from CarriedLine, so the line is
    // rejected and the piece fails its count.
    if (text.endsWith(u'|'))
        text.chop(1);
    else if (NeedsEnd(text))
        return std::nullopt; // no line is written this way
    return text;
}

// Whether the line closes a routine of the language: "}" in C, "end" (of "end;", "end sub", ...)
// in Pascal and Basic.
bool ClosesRoutine(const QString& line, int language)
{
    // Lowercasing makes "End Sub" and "END;" match as well.
    const QString text = line.trimmed().toLower();
    if (language == LanguageC)
        return text.startsWith(u'}');
    return text == QLatin1String("end") || text.startsWith(QLatin1String("end;")) ||
           text.startsWith(QLatin1String("end ")) || text.startsWith(QLatin1String("end."));
}

} // namespace

CodeBoxParts SplitCodeBox(const QStringList& box, int language)
{
    CodeBoxParts parts;
    const QString mark = LineCommentOf(language);
    for (qsizetype i = 0; i < box.size(); ++i) {
        const std::optional<PieceHeader> header = ReadHeader(box[i], mark);
        // A header is taken only when it names another language, that language's slot is still
        // empty, and enough lines remain for its count. A header for the box's own language is
        // treated as plain own lines.
        if (header && header->Piece.Language != language && !parts.Carried[size_t(header->Piece.Language - 1)] &&
            box.size() - i - 1 >= header->Count) {
            CarriedLines c = header->Piece;
            // Reading stops at the first line that is not a carried line, which leaves the count
            // short.
            for (qsizetype k = 1; k <= header->Count; ++k) {
                const std::optional<QString> line = ReadCarriedLine(box[i + k], mark);
                if (!line)
                    break;
                c.Lines << *line;
            }
            // On a short count or a wrong check, the header stays in Own and scanning resumes at
            // the next line, so the would-be piece lines are judged one by one.
            if (c.Lines.size() == header->Count && PieceCheck(c) == header->Check) {
                parts.Carried[size_t(c.Language - 1)] = c;
                // Skips the piece's lines; the loop's ++i then moves past the last of them.
                i += header->Count;
                continue;
            }
        }
        parts.Own << box[i];
    }
    return parts;
}

std::optional<CarriedLines> UserLines(const QStringList& own, const QStringList& base, int language)
{
    if (own == base)
        return std::nullopt;
    const qsizetype shorter = std::min(own.size(), base.size());
    qsizetype before = 0;
    // The common prefix is found first, and the suffix is bounded so that prefix and suffix never
    // overlap. Base [a,b,c] with own [a,c] gives Before 1, After 1 and empty Lines, so a deletion
    // is still carried.
    while (before < shorter && own[before] == base[before])
        ++before;
    qsizetype after = 0;
    while (before + after < shorter && own[own.size() - 1 - after] == base[base.size() - 1 - after])
        ++after;
    return CarriedLines{language, int(before), int(after), own.mid(before, own.size() - before - after)};
}

QStringList RestoredLines(const CarriedLines& carried, const QStringList& base)
{
    // Both counts are clamped to the base. For example, Before 3 and After 2 on a four-line base
    // keep base[0..2], then the lines, then base[3], and no base line appears twice.
    const qsizetype before = std::min<qsizetype>(carried.Before, base.size());
    const qsizetype after = std::min<qsizetype>(carried.After, base.size() - before);
    return base.mid(0, before) + carried.Lines + base.mid(base.size() - after);
}

QStringList JoinCodeBox(const QStringList& own, int language, const QList<CarriedLines>& carried)
{
    // With no pieces, the box is returned unchanged and no closing line is searched for.
    if (carried.isEmpty())
        return own;
    // Inside the routine, indented one step further than the line that closes it.
    qsizetype at = own.size();
    // Trailing blank lines are skipped when looking for the closing line.
    while (at > 0 && own[at - 1].trimmed().isEmpty())
        --at;
    QString indent;
    if (at > 0 && ClosesRoutine(own[at - 1], language)) {
        --at;
        const QString& closing = own[at];
        qsizetype blanks = 0;
        while (blanks < closing.size() && closing[blanks].isSpace())
            ++blanks;
        // The closing line's leading whitespace plus two spaces; a closing "  end sub" gives four
        // spaces.
        indent = closing.left(blanks) + QStringLiteral("  ");
    } else {
        // Without a closing line, pieces go after everything, trailing blanks included, with no
        // indent.
        at = own.size();
    }
    const QString mark = LineCommentOf(language);
    QStringList box = own.mid(0, at);
    for (const CarriedLines& c : carried) {
        box << Header(c, mark, indent);
        for (const QString& line : c.Lines)
            box << CarriedLine(line, mark, indent);
    }
    // The closing line and any blank lines after it follow the pieces.
    box << own.mid(at);
    return box;
}

QStringList CodeBoxInLanguage(const QStringList& box, int from, const QStringList& fromBase, int to,
                              const QStringList& toBase)
{
    // Same or out-of-range languages leave the box as it is.
    if (from == to || from < 1 || from > 3 || to < 1 || to > 3)
        return box;
    const CodeBoxParts parts = SplitCodeBox(box, from);
    const std::optional<CarriedLines>& back = parts.Carried[size_t(to - 1)];
    QList<CarriedLines> carried;
    // For the source language, the user's edits against fromBase are carried; for the third
    // language, its existing piece passes through unchanged.
    for (int language = 1; language <= 3; ++language) {
        if (language == to)
            continue;
        const std::optional<CarriedLines> c =
            language == from ? UserLines(parts.Own, fromBase, from) : parts.Carried[size_t(language - 1)];
        if (c)
            carried << *c;
    }
    // The target's own lines are toBase with its carried piece restored, or toBase itself when
    // there is no piece.
    return JoinCodeBox(back ? RestoredLines(*back, toBase) : toBase, to, carried);
}

std::optional<QStringList> CodeBoxLinesIn(const QStringList& box, int boxLanguage, int language,
                                          const QStringList& base)
{
    const CodeBoxParts parts = SplitCodeBox(box, boxLanguage);
    // In the box's own language, the result is the own lines with the pieces taken out.
    if (language == boxLanguage)
        return parts.Own;
    if (language < 1 || language > 3 || !parts.Carried[size_t(language - 1)])
        return std::nullopt;
    return RestoredLines(*parts.Carried[size_t(language - 1)], base);
}

} // namespace pw
