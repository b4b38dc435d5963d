/*
 * Writes the object pointer arrays of each screen, the constant screen records, and the DScreens
 * and CScreens tables of the generated program in C, Pascal or Basic. ScreenArraysOf groups a
 * screen's objects by kind code once. The writers then walk the codes from 1 to kMaxKindCode, so
 * the forwards, the array definitions and the record fields all come in the same kind order.
 * ListSyntaxOf gives each language's brackets, address operator and comment sign, which every list
 * writer shares. Rows are built first as strings, so DropLastComma can strip the separator of the
 * final entry before WriteList frames them.
 */
#include "codegen/ScreenTables.h"

#include "codegen/GeneratedFile.h"
#include "model/objects/DisplayObjects.h"
#include "model/Screen.h"

namespace pw {

namespace {

// The pieces of a list in one language: the opening and closing brackets (in Pascal and Basic the
// closing one carries the code-memory qualifiers), the address operator put before a name, and the
// line comment sign.
struct ListSyntax {
    QString Open, Close, Address, Comment;
};

// C gets braces, "&" and "//". Pascal gets round brackets closed by "); code;" (adding " far;" on
// far architectures), "@" and "//". Every other language gets the Basic form: ") code" or ") code
// far", "@" and the apostrophe.
ListSyntax ListSyntaxOf(const GeneratorState& g)
{
    const bool far = g.FarArchitecture();
    switch (g.Language()) {
    case LanguageC: return {QStringLiteral("{"), QStringLiteral("};"), QStringLiteral("&"), QStringLiteral("//")};
    case LanguagePascal:
        return {QStringLiteral("("), far ? QStringLiteral("); code; far;") : QStringLiteral("); code;"),
                QStringLiteral("@"), QStringLiteral("//")};
    default:
        return {QStringLiteral("("), far ? QStringLiteral(") code far") : QStringLiteral(") code"), QStringLiteral("@"),
                QStringLiteral("'")};
    }
}

// The last entry of a list loses its first comma.
void DropLastComma(std::vector<QString>& entries)
{
    if (entries.empty())
        return;
    QString& last = entries.back();
    // Only the first comma goes. In the rows of WriteConstScreenRow that comma separates the
    // padded value from the comment, so a row ending ",//  Main.ObjectsCount" keeps "//
    // Main.ObjectsCount".
    const qsizetype comma = last.indexOf(u',');
    if (comma >= 0)
        last.remove(comma, 1);
}

// Puts each bracket on its own line at the row indent, around rows that are already finished.
void WriteList(GeneratedFile& file, const ListSyntax& syntax, const std::vector<QString>& lines)
{
    file.WriteLine(kRowIndent + syntax.Open);
    for (const QString& line : lines)
        file.WriteLine(line);
    file.WriteLine(kRowIndent + syntax.Close);
}

// N counts screens from 1, so the first screen's arrays are named "Screen1_" followed by the
// kind's array name. The forwards, the definitions and the record rows all rebuild this same name.
QString ArrayName(const ScreenArrays& arrays, int code)
{
    return QStringLiteral("Screen") + QString::number(arrays.N) + u'_' +
           QString::fromLatin1(KindNamesOf(code).ArrayName);
}

void WriteArrayEntries(GeneratedFile& file, const GeneratorState& g, const std::vector<const DisplayObject*>& objects)
{
    if (objects.empty())
        return;
    const ListSyntax syntax = ListSyntaxOf(g);
    file.WriteLine(kRowIndent + syntax.Open);
    // Each entry made in one string, its address, a comma but after the last, padded to 22: a
    // large project has an entry for every object.
    QString line;
    // The comma is left off the last object here, so this list needs no DropLastComma.
    for (size_t i = 0; i < objects.size(); ++i) {
        line.resize(0);
        line += kRowIndent;
        line += syntax.Address;
        line += objects[i]->control().Name;
        if (i + 1 < objects.size())
            line += u',';
        // An entry shorter than the indent plus 22 characters is filled out with blanks; a longer
        // name is kept whole.
        if (line.size() < kRowIndent.size() + 22)
            line.resize(kRowIndent.size() + 22, u' ');
        file.WriteLineText(line);
    }
    file.WriteLine(kRowIndent + syntax.Close);
}

} // namespace

// Within each kind group the objects keep the order of the given list, and that order becomes the
// array order.
ScreenArrays ScreenArraysOf(const GeneratorState& g, const TMyScreen* screen, const std::vector<ScreenObject>& objects)
{
    ScreenArrays arrays;
    arrays.Screen = screen;
    // GetScreenIndex counts from 0, and N adds one to it.
    arrays.N = GetScreenIndex(g, screen) + 1;
    for (const ScreenObject& o : objects)
        arrays.ByCode[size_t(o.Code)].push_back(o.Object);
    return arrays;
}

ScreenArrays ScreenArraysOf(const GeneratorState& g, const TMyScreen* screen)
{
    return ScreenArraysOf(g, screen, ScreenObjects(screen));
}

void WriteScreenArrayForwards(GeneratedFile& file, const GeneratorState& g, const ScreenArrays& arrays)
{
    // Only the Pascal and Basic branches write a line, so C gets nothing from this function.
    const int language = g.Language();
    const bool far = g.FarArchitecture();
    for (int code = 1; code <= kMaxKindCode; ++code) {
        const size_t n = arrays.ByCode[size_t(code)].size();
        if (n == 0)
            continue;
        const QString type = QString::fromLatin1(KindNamesOf(code).TypeName);
        if (language == LanguagePascal)
            file.WriteLine(QStringLiteral("const ") + ArrayName(arrays, code) + QStringLiteral("  : array[") +
                           QString::number(n) + QStringLiteral("] of ^") + type +
                           (far ? QStringLiteral("; code; far; forward;") : QStringLiteral("; code; forward;")));
        else if (language == LanguageBasic)
            file.WriteLine(QStringLiteral("const ") + ArrayName(arrays, code) + QStringLiteral(" as ") + type +
                           QStringLiteral("Ptr[") + QString::number(n) + QStringLiteral("] ") +
                           (far ? QStringLiteral(" code far forward") : QStringLiteral(" code forward")));
    }
}

void WriteScreenObjectArrays(GeneratedFile& file, const GeneratorState& g, const ScreenArrays& arrays,
                             const QString& prefix)
{
    const int language = g.Language();
    // Only the C branch uses this qualifier. Pascal and Basic put their code-memory qualifiers in
    // the closing bracket from ListSyntaxOf.
    const QString qualifier = g.FarArchitecture() ? QStringLiteral(" const code far ") : QStringLiteral(" const code ");
    for (int code = 1; code <= kMaxKindCode; ++code) {
        const std::vector<const DisplayObject*>& objects = arrays.ByCode[size_t(code)];
        if (objects.empty())
            continue;
        const KindNames& names = KindNamesOf(code);
        const QString type = QString::fromLatin1(names.TypeName);
        const QString n = QString::number(objects.size());
        switch (language) {
        case LanguageC: {
            // The two blanks and the type are padded to CPointerWidth - 1 characters, so the "*"
            // of every kind lands in the same column. A longer type is not cut; the "*" then
            // follows it directly.
            const QString pointerType =
                (QStringLiteral("  ") + type).leftJustified(names.CPointerWidth - 1, u' ') + u'*';
            file.WriteLine(prefix + pointerType + qualifier + ArrayName(arrays, code) + u'[' + n + u']' +
                           (prefix.isEmpty() ? QStringLiteral("=") : QStringLiteral(";")));
            break;
        }
        case LanguagePascal:
            file.WriteLine(QStringLiteral("      const ") + ArrayName(arrays, code) + QStringLiteral("  : array[") + n +
                           QStringLiteral("] of ^") + type + QStringLiteral(" ="));
            break;
        case LanguageBasic:
            file.WriteLine(QStringLiteral("      const ") + ArrayName(arrays, code) +
                           (code == kcCButton ? QStringLiteral(" as ") : QStringLiteral("  as ")) + type +
                           QStringLiteral("Ptr[") + n + QStringLiteral("] ="));
            break;
        // Any other language writes no arrays and ends the walk at the first kind that is present.
        default: return;
        }
        if (prefix.isEmpty())
            WriteArrayEntries(file, g, objects);
    }
}

void WriteScreenObjectArray(GeneratedFile& file, const GeneratorState& g, const TMyScreen* screen, int code)
{
    // This check keeps the index into ByCode in range; an unknown code writes nothing.
    if (!IsKnownKindCode(code))
        return;
    // Each call groups the whole screen again and then writes the entries of only one kind.
    WriteArrayEntries(file, g, ScreenArraysOf(g, screen).ByCode[size_t(code)]);
}

void WriteConstScreenRow(GeneratedFile& file, const GeneratorState& g, const TMyScreen* screen)
{
    const ListSyntax syntax = ListSyntaxOf(g);
    const ScreenArrays arrays = ScreenArraysOf(g, screen);
    const QString& name = screen->Name;
    // Each row carries this comment after its value, followed by the field name: for a screen
    // named Main in C, ",//  Main.".
    const QString comment = u',' + syntax.Comment + QStringLiteral("  ") + name + u'.';
    int total = 0;
    // The object count sums every kind group, including kinds that the loop below skips.
    for (const auto& objects : arrays.ByCode)
        total += int(objects.size());
    std::vector<QString> lines;
    lines.push_back(kRowIndent + PadName22(QString::number(total)) + comment + QStringLiteral("ObjectsCount") +
                    QString(13, u' '));
    for (int code = 1; code <= kMaxKindCode; ++code) {
        // The condition does not depend on the screen. Every static screen's record therefore
        // lists the same fields in the same order, whether or not the screen holds that kind.
        if (!IsKnownKindCode(code) || !HasKind(g.UsedObjectsTypesStatic, code))
            continue;
        const QString table = QString::fromLatin1(KindNamesOf(code).ArrayName);
        const size_t n = arrays.ByCode[size_t(code)].size();
        // The number of trailing blanks after the count field depends on the kind: 9 for kcLine
        // and for codes from kcCheckBox on, 14 for all others.
        const int trailing = (code == kcLine || code >= kcCheckBox) ? 9 : 14;
        lines.push_back(kRowIndent + PadName22(QString::number(n)) + comment + table + QStringLiteral("Count") +
                        QString(trailing, u' '));
        // A kind absent from this screen gets the value 0. Otherwise the row holds the array name,
        // with "@" before it outside C.
        QString reference = QStringLiteral("0");
        if (n > 0)
            reference = (g.Language() == LanguageC ? QString() : QStringLiteral("@")) + ArrayName(arrays, code);
        // The radio button and progress bar fields are named "_RadioButtons" and "_ProgressBars";
        // every other field is named after its array.
        const QString field = code == kcRadioButton   ? QStringLiteral("_RadioButtons")
                              : code == kcProgressBar ? QStringLiteral("_ProgressBars")
                                                      : table;
        lines.push_back(kRowIndent + PadName22(reference) + comment + field);
    }
    // The last row is a reference row, or the object count row when no kind is used, and it loses
    // its comma.
    DropLastComma(lines);
    WriteList(file, syntax, lines);
    file.WriteLine({});
}

void WriteScreenTableEntries(GeneratedFile& file, const GeneratorState& g, bool staticFlag)
{
    const ListSyntax syntax = ListSyntaxOf(g);
    std::vector<QString> entries;
    // Entries follow the order of g.Screens, keeping only the static screens or only the RAM
    // screens.
    for (const TMyScreen* screen : g.Screens) {
        if (screen->StaticScreen != staticFlag)
            continue;
        // Each entry has a double indent and the screen's address padded to 22 characters. A
        // comment follows, giving "<name>ScreenID = " and the value from GetScreenID.
        entries.push_back(kRowIndent + kRowIndent + PadName22(syntax.Address + screen->Name) + u',' + syntax.Comment +
                          QStringLiteral("   ") + screen->Name + QStringLiteral("ScreenID = ") +
                          QString::number(GetScreenID(g, screen)));
    }
    // With no matching screen, the head line the caller wrote stands with no list after it.
    if (entries.empty())
        return;
    DropLastComma(entries);
    WriteList(file, syntax, entries);
}

void WriteScreenTables(GeneratedFile& file, const GeneratorState& g)
{
    const int language = g.Language();
    // Screen tables are written here only for Pascal and Basic.
    if (language != LanguagePascal && language != LanguageBasic)
        return;
    const bool pascal = language == LanguagePascal;
    // DScreens is written only when there are RAM screens, sized by RamScreenCount.
    if (g.HasRamScreens) {
        const QString n = QString::number(g.RamScreenCount);
        if (pascal)
            file.WriteLine(QStringLiteral("const DScreens : array[") + n + QStringLiteral("] of ^TScreen =") +
                           (g.FarArchitecture() ? QString() : QStringLiteral(" ")));
        else
            file.WriteLine(QStringLiteral("const DScreens as TScreenPtr[") + n + QStringLiteral("] = "));
        WriteScreenTableEntries(file, g, false);
    }
    // The CScreens head is written whatever StaticScreenCount is. With no static screen, no
    // entries follow it.
    const QString n = QString::number(g.StaticScreenCount);
    if (pascal)
        file.WriteLine(QStringLiteral("const CScreens : array[") + n + QStringLiteral("] of ^TCScreen = "));
    else
        file.WriteLine(QStringLiteral("const CScreens as TCScreenPtr[") + n + QStringLiteral("] = "));
    WriteScreenTableEntries(file, g, true);
}

} // namespace pw
