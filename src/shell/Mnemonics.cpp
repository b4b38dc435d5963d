/*
 * Gives menu captions their keyboard letters. AssignMnemonics walks a menu bar or menu
 * recursively. At each level, AssignTo collects the captions of the actions that are not
 * separators and have text, and WithMnemonics chooses letters among those siblings only, so a
 * letter is unique within one menu, not across menus. WithMnemonics first gathers the letters
 * already marked, then gives each unmarked caption a free letter.
 */
#include "shell/Mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace pw {

namespace {

// Where a letter may be chosen: the caption up to the name of its key.
qsizetype ChoosableLength(const QString& caption)
{
    // For "Undo (Ctrl + Z)" this gives 4, so only "Undo" is searched.
    const qsizetype key = caption.indexOf(QStringLiteral(" ("));
    return key < 0 ? caption.size() : key;
}

QString MarkedAt(const QString& caption, qsizetype at)
{
    // Inserts '&' before the position: "Save" at 0 becomes "&Save".
    return caption.left(at) + u'&' + caption.mid(at);
}

QString WithFreeLetter(const QString& caption, QSet<QChar>& used)
{
    const qsizetype length = ChoosableLength(caption);
    // First the letters that begin a word, then every other letter or digit.
    for (const bool wordStarts : {true, false}) {
        // Example: with 's' taken, "Save As" finds no free word start in pass one until 'A',
        // giving "Save &As".
        for (qsizetype i = 0; i < length; ++i) {
            const QChar c = caption[i];
            const bool startsWord = i == 0 || !caption[i - 1].isLetterOrNumber();
            // Only ASCII letters and digits qualify. Letters are compared in lower case, so 'S'
            // and 's' clash.
            if (!c.isLetterOrNumber() || c.unicode() > 127 || (wordStarts && !startsWord))
                continue;
            if (!used.contains(c.toLower())) {
                used.insert(c.toLower());
                return MarkedAt(caption, i);
            }
        }
    }
    // With no free letter, the caption comes back unchanged.
    return caption;
}

void AssignTo(const QList<QAction*>& actions)
{
    QList<QAction*> named;
    QStringList captions;
    for (QAction* action : actions)
        if (!action->isSeparator() && !action->text().isEmpty()) {
            named << action;
            captions << action->text();
        }
    const QStringList marked = WithMnemonics(captions);
    // A text is set only where it changed.
    for (qsizetype i = 0; i < named.size(); ++i)
        if (named[i]->text() != marked[i])
            named[i]->setText(marked[i]);
}

} // namespace

QChar MnemonicOf(const QString& caption)
{
    // Stopping at size - 1 means a trailing '&' marks nothing. "&&&Save" skips the pair and gives
    // 's'; "A&&B" gives a null character.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1].toLower();
        ++i; // "&&" is an ampersand
    }
    return {};
}

QStringList WithMnemonics(const QStringList& captions)
{
    // All letters already claimed go in first, so new choices never take one of them.
    QSet<QChar> used;
    for (const QString& caption : captions)
        if (const QChar c = MnemonicOf(caption); !c.isNull())
            used.insert(c);
    QStringList result;
    for (const QString& caption : captions)
        result << (MnemonicOf(caption).isNull() ? WithFreeLetter(caption, used) : caption);
    return result;
}

void AssignMnemonics(QMenuBar& bar)
{
    // The bar's own captions are done before each menu recurses.
    AssignTo(bar.actions());
    for (QAction* action : bar.actions())
        if (QMenu* menu = action->menu())
            AssignMnemonics(*menu);
}

void AssignMnemonics(QMenu& menu)
{
    // The menu's captions are done first, then each sub-menu's.
    AssignTo(menu.actions());
    for (QAction* action : menu.actions())
        if (QMenu* sub = action->menu())
            AssignMnemonics(*sub);
}

} // namespace pw
