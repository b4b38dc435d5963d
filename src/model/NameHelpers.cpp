/*
 * Tests and builds names for generated code and checks file names against the same rules.
 * Identifiers here are ASCII letters, digits and "_", not starting with a digit; IsDeclarableName
 * adds a length limit and the keyword list of the language and architecture. The path helpers
 * share fileNameStart, so "/" and "\" and a leading drive letter are handled alike wherever a name
 * or extension is found. The rest turns free text into identifiers, names font styles by their bit
 * set, and folds case for comparing names.
 */
#include "model/NameHelpers.h"

#include "model/Constants.h"
#include "platform/Dialogs.h"
#include "platform/LanguageKeywords.h"

namespace pw {

namespace {

// ASCII only: accented letters and other scripts never count as identifier characters.
bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isIdentifierStart(QChar c)
{
    return isAsciiLetter(c) || c == u'_';
}

bool isIdentifierChar(QChar c)
{
    return isIdentifierStart(c) || isAsciiDigit(c);
}

// Stored paths come from Windows, so both separators count, and a leading "X:" is a drive.
qsizetype fileNameStart(const QString& path)
{
    qsizetype start = 0;
    if (path.size() >= 2 && path[1] == u':' && isAsciiLetter(path[0]))
        start = 2;
    // Example: "C:\img\a.bmp" gives 7, the index of "a"; with no separator the name starts after
    // the drive, or at 0.
    for (qsizetype i = path.size() - 1; i >= start; --i) {
        if (path[i] == u'/' || path[i] == u'\\')
            return i + 1;
    }
    return start;
}

QString fileNamePart(const QString& path)
{
    return path.mid(fileNameStart(path));
}

// Upper case of ASCII letters only: a locale-aware upper case could turn a letter that is not
// allowed in an identifier into ones that are ("ß" into "SS").
QString asciiUpper(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return result;
}

} // namespace

bool IsIdentifier(const QString& name)
{
    // Example: "_1a" passes, "1a" fails at its first character, "a-b" at the "-".
    if (name.isEmpty() || !isIdentifierStart(name[0]))
        return false;
    for (QChar c : name) {
        if (!isIdentifierChar(c))
            return false;
    }
    return true;
}

// The keyword tables use the same codes as the languages and architectures, so both values go to
// IsKeywordOf unchanged.
static_assert(kKeywordsC == LanguageC && kKeywordsPascal == LanguagePascal && kKeywordsBasic == LanguageBasic);
static_assert(kArchitectureDsPIC == _arDsPIC && kArchitectureAVR == _arAVR);

bool IsDeclarableName(const QString& name, int maxLength, int language, TArchitecture architecture)
{
    // Length counts UTF-16 units; every name that passes IsIdentifier is ASCII, so units and
    // characters agree.
    return name.size() <= maxLength && IsIdentifier(name) && !IsKeywordOf(language, architecture, name);
}

const QStringList& DerivedNameEndings()
{
    static const QStringList endings{QStringLiteral("_Caption"), QStringLiteral("ScreenID")};
    return endings;
}

const QStringList& LowerDerivedNameEndings()
{
    static const QStringList endings = [] {
        QStringList lower;
        for (const QString& ending : DerivedNameEndings())
            lower << ending.toLower();
        return lower;
    }();
    return endings;
}

QString ExtractFileNameNoExt(const QString& path)
{
    const QString name = fileNamePart(path);
    // The first dot ends the name: "C:\x\a.b.bmp" gives "a".
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

void CopyLinesBetween(const QStringList& lines, const QString& startMarker, const QString& endMarker,
                      QStringList& target)
{
    qsizetype i = 0;
    // Neither marker line is copied; with no start marker nothing is, and with no end marker the
    // rest of the list is. Lines are appended to what target already holds.
    while (i < lines.size() && !lines[i].contains(startMarker))
        ++i;
    for (++i; i < lines.size() && !lines[i].contains(endMarker); ++i)
        target.append(lines[i]);
}

QString ForceFileExt(const QString& name, const QString& ext)
{
    const qsizetype start = fileNameStart(name);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot before the file name belongs to a folder, so "v1.0\pic" with ".bmp" becomes
    // "v1.0\pic.bmp"; the comparison below is case-sensitive, so "a.BMP" becomes "a.bmp".
    if (dot < start)
        return name + ext;
    if (QStringView(name).mid(dot) == ext)
        return name;
    return name.left(dot) + ext;
}

QString SanitizeName(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        // Only these five characters change, so the result need not be an identifier.
        if (c == u' ' || c == u'-' || c == u'+' || c == u'/' || c == u':')
            c = u'_';
    }
    return result;
}

QString MakeIdentifier(const QString& text)
{
    QString result;
    result.reserve(text.size() + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Dots vanish and other characters become "_": "v1.2 main" gives "v12_main", and "3d" gets
        // a leading "_" below.
        if (c == u'.')
            continue;
        result.append(isIdentifierChar(c) ? c : QChar(u'_'));
        // One character outside the basic plane is one character of the name, not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    // An empty text still has to give something the compilers accept as a name.
    if (result.isEmpty() || !isIdentifierStart(result[0]))
        result.prepend(u'_');
    return result;
}

bool ValidateIdentifierName(const QString& path, const QString& kind)
{
    const QString fileName = fileNamePart(path);
    QString name = asciiUpper(fileName);
    QString label;
    // "font" matches in any case, "project" and "picture" only in lower case; a font name that
    // fails the test returns false without a message.
    const bool isFont = kind.compare(u"font", Qt::CaseInsensitive) == 0;
    if (kind == u"project") {
        name.remove(QStringLiteral(".PNWRT"));
        label = QStringLiteral("Project");
    } else if (kind == u"picture") {
        name.remove(QStringLiteral(".BMP"));
        label = QStringLiteral("Image");
    }

    if (IsIdentifier(name))
        return true;
    if (isFont)
        return false;

    QString message = label + QStringLiteral(" names can not start with spaces, numbers or punctuation marks") +
                      QStringLiteral("\n\r") + label +
                      QStringLiteral(" names can not contain spaces or punctuation marks.");
    // Example: picture "C:\x\My Pic.bmp" tests "MY PIC", fails on the blank, and the message ends
    // with 'My Pic.bmp'.
    if (!name.isEmpty())
        message += QStringLiteral("\n\r'") + fileName + u'\'';
    dmDialogs().MessageBox(message, MsgIcon::Information, MsgButtons::Ok);
    return false;
}

QString GetFontStyleName(int style)
{
    // The index is a bit set of 1 bold, 2 italic, 4 underline and 8 strike-out, so 5 is
    // "BoldUnderLine" and 12 "UnderLineStrike".
    static const char* const names[16] = {
        "",
        "Bold",
        "Italic",
        "BoldItalic",
        "UnderLine",
        "BoldUnderLine",
        "ItalicUnderLine",
        "BoldItalicUnderLine",
        "StrikeOut",
        "BoldStrike",
        "ItalicStrikeOut",
        "BoldItalicStrike",
        "UnderLineStrike",
        "BoldUnderLineStrike",
        "ItalicUnderLineStrike",
        "BoldItalicUnderLineStrike",
    };
    // Zero and values outside 1 to 15 give an empty text.
    if (style < 1 || style > 15)
        return {};
    return QString::fromLatin1(names[style]);
}

QString FoldedName(const QString& name)
{
    bool upper = false;
    for (const QChar c : name) {
        // Any non-ASCII character sends the whole name through Unicode case folding; ASCII names
        // without capitals come back as given, and the others have A to Z lowered, so "Btn_OK"
        // gives "btn_ok".
        if (c.unicode() >= 0x80)
            return name.toCaseFolded();
        upper = upper || (c >= u'A' && c <= u'Z');
    }
    if (!upper)
        return name;
    QString folded = name;
    for (QChar& c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

} // namespace pw
