// An XML project of the old program with names the generated code cannot take as they stand (two
// screens differing only in letter case and with blanks, an object name on two screens, a label
// and a button of one name, an object without a name, an object named as a screen), opened,
// converted and generated: the C program builds on the host and fires exactly the routines of
// the button; the Pascal and Basic files close their blocks and declare each name once.
#include "codegen/runtime/PascalBasicChecks.h"
#include "model/ProjectTestSupport.h"
#include "target/TargetRun.h"

#include "codegen/ConstInitialisers.h"
#include "codegen/OutputWriters.h"
#include "codegen/ProjectCodeGeneration.h"
#include "codegen/ResourcesWriter.h"
#include "codegen/RunMessages.h"
#include "codegen/runtime/DriverRoutines.h"

#include <QDirIterator>

using namespace pw;
using namespace pw::test;

namespace {

// Opens the XML project (no backup question asked of the user beyond "No") with the generator
// plugged in: the opening converts, saves and generates it. Returns the code folder.
QString OpenAndGenerate(ProjectHarness& h, const QString& path)
{
    auto session = h.NewSession();
    ProjectCodeGenerator generator;
    const auto messages = std::make_shared<RunMessages>();
    InstallOutputWriters(generator.state().Writers, messages);
    InstallResourceWriters(generator.state().Writers, messages);
    InstallConstInitialisers(generator.state());
    InstallTargetRuntime(generator.state());
    session->p().files().SetCodeGeneration(&generator);
    h.dialogs.fake.answers = {mrNo};
    EXPECT_TRUE(session->p().files().OpenProject(path));
    EXPECT_TRUE(messages->IsEmpty());
    const QString folder = session->p().OutputFolderOf(path);
    session->p().files().SetCodeGeneration(nullptr);
    return folder;
}

} // namespace

TEST(XmlImportRoad, ImportedNamesGiveProgramsThatBuildAndFireTheButtonsRoutines)
{
    const QString fixture = Fixture(QStringLiteral("xmlimport/"));
    for (const char* compiler : {"quillC PRO for AVR", "quillPascal PRO for AVR", "quillBasic PRO for AVR"}) {
        SCOPED_TRACE(compiler);
        ProjectHarness h;
        CopyTree(QStringLiteral(PW_DATA_DIR) + QStringLiteral("/Resources"),
                 h.env.dataDir() + QStringLiteral("/Resources"));
        const int language = CompilerKindOfName(QLatin1String(compiler));
        const QString path = h.Path(QStringLiteral("Names.pnwrt"));
        QByteArray xml = ReadFile(fixture + QStringLiteral("Names.pnwrt"));
        xml.replace("quillC PRO for AVR", compiler);
        WriteFile(path, xml);
        // The old C events file; Pascal and Basic go without one (the import says so and goes on).
        if (language == LanguageC)
            CopyTree(fixture + QStringLiteral("Names_Code"), h.Path(QStringLiteral("Names_Code")));
        const QString folder = OpenAndGenerate(h, path);

        if (language == LanguageC) {
            // Two presses calibrate the panel; then the label, the button BtnA and the button B1.
            TargetRunOptions options;
            options.penScript =
                QStringLiteral("press 0 63\nrelease\npress 127 0\nrelease\n"
                               "press 6 42 2\nrelease 2\npress 80 12 2\nrelease 2\npress 24 12 2\nrelease 2\n");
            const TargetRunResult run = RunTargetProgram(folder, options);
            ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
            EXPECT_EQ(run.calls.filter(QRegularExpression(QStringLiteral("^NOTE "))),
                      (QStringList{"NOTE BtnA up", "NOTE BtnA clicked", "NOTE B1 clicked"}))
                << run.calls.join(u'\n').toStdString();
            continue;
        }
        int checked = 0;
        QDirIterator it(folder, {QStringLiteral("*") + SourceExtensionOf(language)});
        while (it.hasNext()) {
            const QString file = it.next();
            SCOPED_TRACE(QFileInfo(file).fileName().toStdString());
            const QStringList lines = ReadTextLines(file);
            EXPECT_TRUE(BlocksBalanced(lines, language));
            EXPECT_TRUE(NoDuplicateDeclarations(lines, language));
            EXPECT_TRUE(lines.filter(QStringLiteral("my screen"), Qt::CaseInsensitive).isEmpty());
            ++checked;
        }
        EXPECT_GE(checked, 5);
    }
}
