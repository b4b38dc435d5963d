#pragma once
// What the user wrote in a code box (the set-up routines, the external-memory code) outlives a
// change of language: the box of the new language carries it as marked comments, inside its
// routine so that the program still builds, and a change back to the language it was written in
// turns them into code again, exactly as they were. The project file stores the boxes of the
// project's language only; the comments are its memory of the others.
//
// A carried piece is a header comment followed by the lines, each behind the comment mark and a
// "|":
//
//     // Your Basic lines, restored when back in Basic (1 1 1 0c5e1a7d):
//     //|  OSCCAL = &H42
//
// The numbers are how many lines of the base text (the board's code or the template) stand before
// and after the user's lines, how many lines follow, and a check over all of it: a piece the user
// has edited is no longer the other language's but the user's own comments of this one.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace pw {

// The lines of a code box that differ from the base text of their language: Before lines of the
// base stand before them and After lines after them.
struct CarriedLines {
    int Language = 0; // 1 C, 2 Pascal, 3 Basic: the language they were written in
    int Before = 0;
    int After = 0;
    QStringList Lines;
    bool operator==(const CarriedLines&) const = default;
};

// A code box of a language taken apart: the box's own lines and, by language (index language - 1),
// the pieces it carries for the other languages. A piece that does not check out is part of the
// box's own lines.
struct CodeBoxParts {
    QStringList Own;
    std::array<std::optional<CarriedLines>, 3> Carried;
};
CodeBoxParts SplitCodeBox(const QStringList& box, int language);

// What the user wrote in a box's own lines of the language, against the base text of that
// language: none when they are the base text.
std::optional<CarriedLines> UserLines(const QStringList& own, const QStringList& base, int language);

// The lines the user wrote, back in the base text they were written into. A base that has changed
// since (a board file edited, another architecture's template) keeps as many of its lines before
// and after them as it has.
QStringList RestoredLines(const CarriedLines& carried, const QStringList& base);

// A box of the language: its own lines with the pieces carried for other languages as comments,
// before the line that closes its (last) routine, or at the end when none closes it.
QStringList JoinCodeBox(const QStringList& own, int language, const QList<CarriedLines>& carried);

// A code box of language from (whose base text there is fromBase) as the box of language to, whose
// base text is toBase: what the user wrote in the box comes along as comments, with what it
// carried for the third language; the lines it carried for language to are restored into toBase,
// and toBase stands where there are none.
QStringList CodeBoxInLanguage(const QStringList& box, int from, const QStringList& fromBase, int to,
                              const QStringList& toBase);

// The lines of the box in a language: its own lines in its language, the lines it carries for
// another one restored into that language's base text; none when it carries nothing for it.
std::optional<QStringList> CodeBoxLinesIn(const QStringList& box, int boxLanguage, int language,
                                          const QStringList& base);

} // namespace pw
