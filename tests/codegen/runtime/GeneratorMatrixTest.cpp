// The generator over every language, controller family and architecture, with the touch panel on
// and off, screens addressed by pointer and by identifier, and resources in the program or in the
// binary resource file, on one project that holds every object kind. Each C output is compiled
// with gcc through the target emulation's shim: it must build, with no unknown escape sequence
// and no implicitly declared routine. Each Pascal and Basic file must close every block it opens
// and declare no name twice. Runs as its own ctest entry (label "matrix").
#include "TouchRunSupport.h"
#include "codegen/AllKindsProject.h"

#include "codegen/EventRoutines.h"
#include "platform/FileError.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

#include <deque>
#include <memory>

using namespace pw;
using namespace pw::test;

namespace {

const char* const kControllers[] = {"KS0108", "T6963C", "S1D13700", "SPI_Glcd_KS0108", "SPI_T6963C_T6963C"};
const TArhitecture kArchitectures[] = {_arPIC, _arDsPIC, _arAVR, _ar8051, _arPIC32, _arARM};

struct Variant {
    int language;
    const char* controller;
    TArhitecture arch;
    bool touch, byId, external;

    std::string name() const
    {
        return std::to_string(language) + " " + controller + " arch " + std::to_string(int(arch)) + (touch ? " touch" : " no-touch")
               + (byId ? " by-id" : " by-pointer") + (external ? " external" : " internal");
    }
};

std::vector<Variant> AllVariants(int language)
{
    std::vector<Variant> variants;
    for (const char* controller : kControllers)
        for (TArhitecture arch : kArchitectures)
            for (bool touch : {true, false})
                for (bool byId : {false, true})
                    for (bool external : {false, true})
                        variants.push_back({language, controller, arch, touch, byId, external});
    return variants;
}

// The all-kinds project generated for one variant into its own folder.
std::unique_ptr<GeneratedProgram> Generate(const Variant& v)
{
    auto gp = std::make_unique<GeneratedProgram>(v.language, QLatin1String(v.controller), 240, 128, v.arch);
    BuildAllKindsProject(gp->P, v.byId);
    gp->P.Snapshot.UserCode = {EventHandlersMarker(v.language)};
    gp->P.Settings.EnableTPCheckBox = v.touch;
    gp->P.Settings.BinaryRB = v.external;
    gp->P.Settings.CodeRB = !v.external;
    // The board's read routines of the external memory, which the C driver hands to the library.
    if (v.language == LanguageC)
        for (const char* reader : {"GLCD_Get_Data", "T6963C_Get_Data", "S1D13700_Get_Data"})
            gp->P.Settings.ReadCodeMEMO << QStringLiteral("char* %1(unsigned long offset, unsigned int count, unsigned int *num) { return 0; }")
                                               .arg(QLatin1String(reader));
    if (QByteArray(v.controller) == "T6963C") {
        ProjectSettings& s = gp->P.Settings;
        s.LabeledEdits[1] = LabeledEdit{"T6963C_ctrlce", "RC0_bit", true, true};
        s.LabeledEdits[2] = LabeledEdit{"T6963C_ctrlce_Direction", "TRISC0_bit", true, true};
        s.LabeledEdits[3] = LabeledEdit{"T6963C_ctrlmd", "RC1_bit", true, true};
        s.LabeledEdits[4] = LabeledEdit{"T6963C_ctrlmd_Direction", "TRISC1_bit", true, true};
        s.LabeledEdits[5] = LabeledEdit{"T6963C_ctrlfs", "RC2_bit", true, true};
        s.LabeledEdits[6] = LabeledEdit{"T6963C_ctrlfs_Direction", "TRISC2_bit", true, true};
    }
    gp->Generate();
    return gp;
}

// The gcc syntax check of every C file of a generated folder, started in the background.
struct CCompile {
    std::string what;
    std::unique_ptr<GeneratedProgram> program;
    std::unique_ptr<QProcess> process;
};

void StartCompile(CCompile& c, const QString& gcc)
{
    const QString emulation = TargetEmulationDir();
    const QString folder = c.program->G.OutputFolder;
    // -Wpedantic: gcc names an unknown escape sequence only then.
    QStringList arguments = {"-fsyntax-only", "-Wall", "-Wpedantic", "-include", emulation + "/target_shim.h", "-I", folder,
                             "-I", emulation + "/include", "-I", emulation};
    arguments += ReadTextLines(emulation + "/target_cflags.txt");
    arguments << "-Werror=implicit-function-declaration";
    QDirIterator it(folder, {"*.c"});
    while (it.hasNext())
        arguments << it.next();
    c.process = std::make_unique<QProcess>();
    c.process->setProcessChannelMode(QProcess::MergedChannels);
    c.process->start(gcc, arguments);
}

void CheckCompiled(CCompile& c)
{
    ASSERT_TRUE(c.process->waitForFinished(120000)) << c.what;
    const QString log = QString::fromLocal8Bit(c.process->readAll());
    EXPECT_EQ(c.process->exitCode(), 0) << c.what << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("unknown escape sequence"))) << c.what << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("implicit declaration"))) << c.what << "\n" << log.toStdString();
    c.process.reset();
    c.program.reset();
}

// A line of Pascal or Basic without its comment, trimmed and in lower case.
QString CodeOf(const QString& line, int language)
{
    QString text = line;
    const int comment = text.indexOf(language == LanguageBasic ? QStringLiteral("'") : QStringLiteral("//"));
    if (comment >= 0)
        text.truncate(comment);
    return text.trimmed().toLower();
}

// Every block of a whole Pascal or Basic file is closed, in the order opened. Pascal: the unit
// (closed by "end."), begin, record and case ... of, each closed by "end" ("end; code;" for a
// record in code memory). Basic: the module or
// program (closed by "end."), the routines after "implements" (their heads before it only
// declare them), structures, if ... then, while, for and select case, each by its end line.
::testing::AssertionResult BlocksBalanced(const QStringList& lines, int language)
{
    static const QRegularExpression pascalOpen(QStringLiteral("^unit\\b|\\bbegin$|\\brecord$|\\bcase\\b.*\\bof$"));
    static const QRegularExpression pascalClose(QStringLiteral("^end(;.*|\\.)?$"));
    static const QRegularExpression basicOpen(
        QStringLiteral("^(module|program)\\b|^structure\\b|\\bthen$|^while\\b|^for\\b|^select case\\b"));
    static const QRegularExpression basicRoutine(QStringLiteral("^sub (procedure|function)\\b"));
    static const QRegularExpression basicClose(QStringLiteral("^(end sub|end if|wend|next\\b.*|end select|end structure\\b.*|end\\.)$"));
    int depth = 0;
    bool implementation = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = CodeOf(lines[i], language);
        if (t == QLatin1String("implements"))
            implementation = true;
        const bool opens = language == LanguagePascal ? pascalOpen.match(t).hasMatch()
                                                      : basicOpen.match(t).hasMatch()
                                                            || (implementation && basicRoutine.match(t).hasMatch());
        const bool closes = (language == LanguagePascal ? pascalClose : basicClose).match(t).hasMatch();
        depth += int(opens) - int(closes);
        if (depth < 0)
            return ::testing::AssertionFailure() << "closed once too often at line " << (i + 1) << ": " << lines[i].toStdString();
    }
    if (depth != 0)
        return ::testing::AssertionFailure() << depth << " block(s) left open at the end";
    return ::testing::AssertionSuccess();
}

// The names a Pascal or Basic line declares: routine heads, "var"/"dim" lists, constants, types
// and symbols. Forward declarations are left out: their definition follows.
QStringList DeclaredNames(const QString& code)
{
    static const QRegularExpression routine(QStringLiteral("^(?:sub\\s+)?(?:procedure|function)\\s+(\\w+)"));
    static const QRegularExpression variables(QStringLiteral("^(?:var|dim)\\s+([\\w\\s,]+?)\\s*(?::|\\bas\\b)"));
    static const QRegularExpression single(QStringLiteral("^(?:const|type|symbol|structure)\\s+(\\w+)"));
    if (code.contains(QLatin1String("forward")))
        return {};
    if (const auto m = routine.match(code); m.hasMatch())
        return {m.captured(1)};
    if (const auto m = variables.match(code); m.hasMatch()) {
        QStringList names = m.captured(1).split(u',', Qt::SkipEmptyParts);
        for (QString& name : names)
            name = name.trimmed();
        return names;
    }
    if (const auto m = single.match(code); m.hasMatch())
        return {m.captured(1)};
    return {};
}

// No name is declared twice at the top level of a file's interface part, nor defined twice after
// it (both languages compare names without regard to letter case, as CodeOf gives them). Fields
// of records and structures and the locals of routines live in scopes of their own.
::testing::AssertionResult NoDuplicateDeclarations(const QStringList& lines, int language)
{
    QSet<QString> seen;
    bool implementation = false;
    bool inRecord = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = CodeOf(lines[i], language);
        if (!implementation && (t == QLatin1String("implementation") || t == QLatin1String("implements"))) {
            implementation = true;
            seen.clear();
            continue;
        }
        if (t.endsWith(QLatin1String(" record")) || t.startsWith(QLatin1String("structure "))) {
            inRecord = true;
        } else if (inRecord) {
            inRecord = !(t.startsWith(QLatin1String("end;")) || t.startsWith(QLatin1String("end structure")));
            continue;
        }
        // After the interface part only the routines themselves are top-level names.
        if (implementation && !lines[i].startsWith(QLatin1String("sub ")) && !lines[i].startsWith(QLatin1String("procedure "))
            && !lines[i].startsWith(QLatin1String("function ")))
            continue;
        for (const QString& name : DeclaredNames(t)) {
            if (seen.contains(name))
                return ::testing::AssertionFailure() << name.toStdString() << " declared again at line " << (i + 1) << ": "
                                                     << lines[i].toStdString();
            seen.insert(name);
        }
    }
    return ::testing::AssertionSuccess();
}

void CheckPascalOrBasic(const GeneratedProgram& gp, const std::string& what)
{
    const int language = gp.P.Settings.CompilerKind;
    const QString ext = SourceExtensionOf(language);
    int checked = 0;
    QDirIterator it(gp.G.OutputFolder, {"*" + ext});
    while (it.hasNext()) {
        const QString path = it.next();
        const QStringList lines = ReadLines(path);
        const std::string file = what + " " + QFileInfo(path).fileName().toStdString();
        EXPECT_TRUE(BlocksBalanced(lines, language)) << file;
        EXPECT_TRUE(NoDuplicateDeclarations(lines, language)) << file;
        ++checked;
    }
    EXPECT_GE(checked, 5) << what;
}

} // namespace

TEST(GeneratorMatrix, EveryCOutputCompilesThroughTheShim)
{
    const QString gcc = QStandardPaths::findExecutable("gcc");
    if (gcc.isEmpty())
        GTEST_SKIP() << "no gcc";
    // A few compilers at a time, while the next variants are generated.
    const int parallel = std::max(2, QThread::idealThreadCount());
    std::deque<CCompile> running;
    int compiled = 0;
    for (const Variant& v : AllVariants(LanguageC)) {
        CCompile c{v.name(), nullptr, nullptr};
        try {
            c.program = Generate(v);
        } catch (const FileError& e) {
            ADD_FAILURE() << c.what << ": " << e.message().toStdString();
            continue;
        }
        StartCompile(c, gcc);
        running.push_back(std::move(c));
        if (int(running.size()) >= parallel) {
            CheckCompiled(running.front());
            running.pop_front();
        }
        ++compiled;
    }
    for (CCompile& c : running)
        CheckCompiled(c);
    EXPECT_EQ(compiled, 240);
}

TEST(GeneratorMatrix, EveryPascalAndBasicOutputClosesItsBlocksAndDeclaresEachNameOnce)
{
    for (int language : {LanguagePascal, LanguageBasic}) {
        for (const Variant& v : AllVariants(language)) {
            std::unique_ptr<GeneratedProgram> gp;
            try {
                gp = Generate(v);
            } catch (const FileError& e) {
                ADD_FAILURE() << v.name() << ": " << e.message().toStdString();
                continue;
            }
            CheckPascalOrBasic(*gp, v.name());
        }
    }
}

// A controller of no known family gives no output at all, whatever the language.
TEST(GeneratorMatrix, AControllerOfNoFamilyIsRefusedInEveryLanguage)
{
    for (int language : {LanguageC, LanguagePascal, LanguageBasic}) {
        GeneratedProgram gp(language, QStringLiteral("Unknown"));
        BuildAllKindsProject(gp.P, true);
        try {
            gp.Generate();
            ADD_FAILURE() << language << ": the run did not fail";
        } catch (const FileError& e) {
            EXPECT_TRUE(e.message().contains("\"Unknown\"")) << e.message().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(gp.Dir.filePath("Demo_Code")));
    }
}
