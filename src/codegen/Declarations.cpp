/*
 * Writes the declarations section of the generated program, screen by screen. For each screen,
 * WriteObjectDeclarations collects the objects and their arrays once, then writes the Pascal and
 * Basic array forwards, the screen record, each object through WriteObjectDeclaration, and the
 * object arrays. WriteObjectDeclaration dispatches by language to the C writer or to the shared
 * Pascal and Basic writer. Objects in constant form get their initialiser through
 * WriteConstObjectRow, which passes only the nine constant kinds to g.Writers. After the last
 * screen come the screen tables, CurrentMyScreen, the keyword that ends the interface part and the
 * runtime's touch-panel routine. ObjectTypeText keeps its texts in a static table that is built on
 * the first call.
 */
#include "codegen/Declarations.h"

#include "codegen/EventRoutines.h"
#include "codegen/GeneratedFile.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/ScreenTables.h"
#include "model/objects/DisplayObjects.h"
#include "model/Screen.h"

#include <algorithm>
#include <array>

namespace pw {

namespace {

QString MakeObjectTypeText(int language, int code)
{
    const KindNames& names = KindNamesOf(code);
    const QString type = QString::fromLatin1(names.TypeName);
    switch (language) {
    // leftJustified pads "  " plus the type name to the kind's C width and does not cut names that
    // are longer.
    case LanguageC: return (QStringLiteral("  ") + type).leftJustified(names.CTypeWidth, u' ');
    case LanguagePascal: return QStringLiteral(" : ") + type;
    case LanguageBasic: return QStringLiteral(" as ") + type;
    default: return {};
    }
}

} // namespace

QString ObjectTypeText(int language, int code)
{
    // Every object's declaration has one: the few texts are made once for the kinds of each
    // language.
    static const auto texts = [] {
        // Indexing by language minus LanguageC, together with the range check below, treats the
        // three language codes as consecutive starting at LanguageC.
        std::array<std::array<QString, kMaxKindCode + 1>, 3> made;
        for (int each : {LanguageC, LanguagePascal, LanguageBasic})
            for (int kind = 0; kind <= kMaxKindCode; ++kind)
                made[size_t(each - LanguageC)][size_t(kind)] = MakeObjectTypeText(each, kind);
        return made;
    }();
    // Codes outside the table are built afresh on every call instead of being read from the cache.
    if (language < LanguageC || language > LanguageBasic || code < 0 || code > kMaxKindCode)
        return MakeObjectTypeText(language, code);
    return texts[size_t(language - LanguageC)][size_t(code)];
}

bool HasCaptionArray(const DisplayObject& object)
{
    // The test is the dynamic type of the control: any TDgrTextBlock has a caption array.
    return dynamic_cast<const TDgrTextBlock*>(&object.control()) != nullptr;
}

static QString CaptionOf(const DisplayObject& object)
{
    const auto* text = dynamic_cast<const TDgrTextBlock*>(&object.control());
    return text ? text->Caption() : QString();
}

int CaptionBufferLength(const DisplayObject& object)
{
    const auto* text = dynamic_cast<const TDgrTextBlock*>(&object.control());
    if (!text)
        return 0;
    // Worked example: with MaxLength 10 and the caption "Hello world" (11 characters) the result
    // is 11. The C writer adds 1 for the terminating null, giving "_Caption[12]".
    return std::max(text->MaxLength(), int(text->Caption().size()));
}

void WriteConstObjectRow(GeneratedFile& file, GeneratorState& g, const QString& screenName, const DisplayObject& object,
                         int order)
{
    // For other kinds, or while the hook is not set, nothing is written after the declaration's "
    // = " line.
    switch (object.Kind()) {
    case ObjectKind::Button:
    case ObjectKind::ButtonRound:
    case ObjectKind::Box:
    case ObjectKind::BoxRound:
    case ObjectKind::Circle:
    case ObjectKind::Image:
    case ObjectKind::CircleButton:
    case ObjectKind::Label:
    case ObjectKind::Line:
        if (g.Writers.WriteConstObjectRow)
            g.Writers.WriteConstObjectRow(file, g, screenName, object, order);
        break;
    default: break;
    }
}

namespace {

// The caption qualifier of an object in constant form.
QString CaptionQualifier(const GeneratorState& g, bool constant)
{
    // RAM objects get no qualifier. In C it stands before "char"; in Pascal and Basic it is
    // appended after the statement.
    if (!constant)
        return {};
    const bool far = g.FarArchitecture();
    switch (g.Language()) {
    case LanguageC: return far ? QStringLiteral("const far ") : QStringLiteral("const ");
    case LanguagePascal: return far ? QStringLiteral(" code; far;") : QStringLiteral(" code;");
    default: return far ? QStringLiteral(" code far") : QStringLiteral(" code");
    }
}

void WriteCDeclaration(GeneratedFile& file, GeneratorState& g, const DisplayObject& object, const QString& screenName,
                       int order, const QString& prefix)
{
    const QString& name = object.control().Name;
    const bool constant = IsObjectStatic(&object);
    const QString type = ObjectTypeText(LanguageC, ObjectKindCodeOf(object));
    // The lines made in one string: every object of the project has them, in the driver and with
    // the prefix in the objects header.
    QString line;
    line.reserve(prefix.size() + type.size() + 2 * name.size() + 48);
    line += prefix;
    line += type;
    line += name;
    // With a non-empty prefix, such as "extern " in the header, even a constant object gets a
    // plain declaration ending in ";" and no initialiser.
    if (constant && prefix.isEmpty()) {
        line += QLatin1StringView(" = ");
        file.WriteLineText(line);
        WriteConstObjectRow(file, g, screenName, object, order);
    } else {
        line += u';';
        file.WriteLineText(line);
    }
    // Caption arrays are written only in the definitions (empty prefix) and only for text blocks.
    const auto* text = prefix.isEmpty() ? dynamic_cast<const TDgrTextBlock*>(&object.control()) : nullptr;
    if (!text)
        return;
    const QString caption = text->Caption();
    line.resize(0);
    line += CaptionQualifier(g, constant);
    line += QLatin1StringView("char ");
    line += name;
    if (object.Kind() == ObjectKind::ProgressBar) {
        const auto& bar = static_cast<const TDgrProgressBar&>(object.control());
        // With the percentage shown, the buffer is 5, and the caption loses its last character
        // before "%" is appended; an empty caption becomes "%". Without the percentage, the
        // caption is kept whole in a buffer of 6.
        if (bar.ShowPercentage()) {
            line += QLatin1StringView("_Caption[5] = ");
            line += QuoteStringLiteral(LanguageC, caption.chopped(caption.isEmpty() ? 0 : 1) + u'%');
        } else {
            line += QLatin1StringView("_Caption[6] = ");
            line += QuoteStringLiteral(LanguageC, caption);
        }
    } else {
        line += QLatin1StringView("_Caption[");
        line += QString::number(CaptionBufferLength(object) + 1);
        line += QLatin1StringView("] = ");
        line += QuoteStringLiteral(LanguageC, caption);
    }
    line += u';';
    file.WriteLineText(line);
    // Each caption array is followed by a blank line.
    file.WriteLine({});
}

// Pascal and Basic: the same statements, "var"/"dim", ":"/"as" and the statement ends apart.
void WritePascalBasicDeclaration(GeneratedFile& file, GeneratorState& g, const DisplayObject& object,
                                 const QString& screenName, int order)
{
    // The prefix plays no part here, and the string length comes from ExternalCaptionLength rather
    // than CaptionBufferLength.
    const int language = g.Language();
    const bool pascal = language == LanguagePascal;
    const QString end = pascal ? QStringLiteral(";") : QString();
    const QString name = object.control().Name;
    const bool constant = IsObjectStatic(&object);
    const bool captioned = HasCaptionArray(object);
    const QString type = ObjectTypeText(language, ObjectKindCodeOf(object));
    const QString stringOf = pascal ? QStringLiteral("_Caption : string[") : QStringLiteral("_Caption as string[");
    const int length = ExternalCaptionLength(object);
    // A constant object gets its caption as a constant string, with the code qualifier after the
    // statement end, before the object's own "const ... =" line and its initialiser rows.
    if (constant) {
        if (captioned)
            file.WriteLine(QStringLiteral("    const ") + name + stringOf + QString::number(length) +
                           QStringLiteral("] = ") + QuoteStringLiteral(language, CaptionOf(object)) + end +
                           CaptionQualifier(g, true));
        file.WriteLine(QStringLiteral("    const ") + name + type + QStringLiteral(" = "));
        WriteConstObjectRow(file, g, screenName, object, order);
    } else {
        // Both lines made in one string: every RAM object of the project has them.
        QString line;
        line.reserve(name.size() + type.size() + stringOf.size() + 16);
        // A RAM object is one var or dim line, followed by an indented caption string line when
        // the object has a caption.
        line += pascal ? QLatin1StringView("var ") : QLatin1StringView("dim ");
        line += name;
        line += type;
        line += end;
        file.WriteLineText(line);
        if (captioned) {
            line.resize(0);
            line += QLatin1StringView("    ");
            line += name;
            line += stringOf;
            line += QString::number(length);
            line += u']';
            line += end;
            file.WriteLineText(line);
        }
    }
    if (captioned)
        file.WriteLine({});
}

} // namespace

// Languages other than C, Pascal and Basic write nothing.
void WriteObjectDeclaration(GeneratedFile& file, GeneratorState& g, const DisplayObject& object,
                            const QString& screenName, int order, const QString& prefix)
{
    switch (g.Language()) {
    case LanguageC: WriteCDeclaration(file, g, object, screenName, order, prefix); break;
    case LanguagePascal:
    case LanguageBasic: WritePascalBasicDeclaration(file, g, object, screenName, order); break;
    default: break;
    }
}

QString ScreenDeclarationLine(int language, bool far, const QString& name, bool staticScreen, const QString& affix)
{
    // In C the affix goes in front of the declaration; in Pascal and Basic it follows the
    // statement and any code qualifier.
    switch (language) {
    case LanguageC:
        return affix +
               (staticScreen ? QStringLiteral("  TCScreen                ")
                             : QStringLiteral("  TScreen                ")) +
               name + u';';
    case LanguagePascal:
        if (!staticScreen)
            return QStringLiteral("var ") + name + QStringLiteral("           : TScreen;") + affix;
        return QStringLiteral("const ") + name + QStringLiteral("           : TCScreen;") +
               (far ? QStringLiteral(" code; far; ") : QStringLiteral(" code; ")) + affix;
    case LanguageBasic:
        if (!staticScreen)
            return QStringLiteral("dim ") + name + QStringLiteral("           as TScreen") + affix;
        return QStringLiteral("const ") + name + QStringLiteral("           as TCScreen") +
               (far ? QStringLiteral(" code far ") : QStringLiteral(" code ")) + affix;
    default: return {};
    }
}

void WriteScreenDeclaration(GeneratedFile& file, GeneratorState& g, const TMyScreen* screen, const QString& affix)
{
    const int language = g.Language();
    if (language != LanguageC && language != LanguagePascal && language != LanguageBasic)
        return;
    const QString& name = screen->Name;
    // Screens in RAM, and static screens with a non-blank affix, get the one-line form. Only a
    // static screen with a blank affix gets an "=" line followed by WriteConstScreenRow.
    if (!screen->StaticScreen || !affix.trimmed().isEmpty()) {
        file.WriteLine(ScreenDeclarationLine(language, g.FarArchitecture(), name, screen->StaticScreen, affix));
        return;
    }
    file.WriteLine(language == LanguageC ? QStringLiteral("  TCScreen                ") + name + u'='
                   : language == LanguagePascal
                       ? QStringLiteral("const ") + name + QStringLiteral("           : TCScreen =")
                       : QStringLiteral("const ") + name + QStringLiteral("           as TCScreen ="));
    WriteConstScreenRow(file, g, screen);
}

QStringList ScreenDeclarationLines(const GeneratorState& g, const QString& affix)
{
    QStringList lines;
    for (const TMyScreen* screen : g.Screens)
        lines << ScreenDeclarationLine(g.Language(), g.FarArchitecture(), screen->Name, screen->StaticScreen, affix);
    return lines;
}

void WriteScreenDeclarations(GeneratedFile& file, GeneratorState& g, const QString& suffix)
{
    for (const TMyScreen* screen : g.Screens)
        WriteScreenDeclaration(file, g, screen, suffix);
}

void WriteObjectDeclarations(GeneratedFile& file, GeneratorState& g, const QString& prefix)
{
    const int language = g.Language();
    const bool pascalOrBasic = language == LanguagePascal || language == LanguageBasic;
    for (const TMyScreen* screen : g.Screens) {
        // The objects and arrays are computed once per screen and shared by the forwards, the
        // object loop and the array writer.
        const std::vector<ScreenObject> objects = ScreenObjects(screen);
        const ScreenArrays arrays = ScreenArraysOf(g, screen, objects);
        if (pascalOrBasic)
            WriteScreenArrayForwards(file, g, arrays);
        WriteScreenDeclaration(file, g, screen, prefix);
        for (const ScreenObject& o : objects)
            WriteObjectDeclaration(file, g, *o.Object, screen->Name, o.Order, prefix);
        WriteScreenObjectArrays(file, g, arrays, prefix);
        file.WriteLine({});
        file.WriteLine({});
    }
    // The screen tables are written after the last screen, only for Pascal and Basic projects with
    // static screens.
    if (pascalOrBasic && g.HasStaticScreens) {
        WriteScreenTables(file, g);
        file.WriteLine({});
    }
    // CurrentMyScreen is declared only when there are static screens, and only the C form carries
    // the prefix.
    if (g.HasStaticScreens) {
        switch (language) {
        case LanguageC: file.WriteLine(prefix + QStringLiteral("  TMyScreen        CurrentMyScreen;")); break;
        case LanguagePascal: file.WriteLine(QStringLiteral("var CurrentMyScreen : TMyScreen;")); break;
        case LanguageBasic: file.WriteLine(QStringLiteral("dim CurrentMyScreen as TMyScreen")); break;
        default: break;
        }
    }
    if (language == LanguagePascal)
        file.WriteLine(QStringLiteral("implementation"));
    else if (language == LanguageBasic)
        file.WriteLine(QStringLiteral("implements"));
    file.WriteLine({});
    // The runtime's touch-panel routine follows every section, with the same prefix.
    g.runtime().WriteInitializeTouchPanel(file, g, prefix);
}

} // namespace pw
