// No generated program declares a pin twice: every shipped board and the Custom board with each
// controller, in each language, generated as set in the settings and again after the project was
// saved and opened.
#include "CodegenTestSupport.h"

#include "codegen/ConstInitialisers.h"
#include "codegen/OutputWriters.h"
#include "codegen/ProjectCodeGeneration.h"
#include "codegen/ResourcesWriter.h"
#include "codegen/RunMessages.h"
#include "model/ProjectTestSupport.h"

#include <QDirIterator>
#include <QRegularExpression>

using namespace pw;
using namespace pw::test;

namespace {

// Every pin declaration ("sbit X at ...", "X : sbit at ...", "X as char at ...", and the C form
// without a pin) in the generated files under folder, as "file: name" for names met before.
// Names are compared without regard to case: Pascal and Basic do not tell them apart.
QStringList PinsDeclaredTwice(const QString& folder, int& declared)
{
    static const QRegularExpression cPin(QStringLiteral(R"(^\s*(?:sbit|char)\s+(\w+)\s*(?:at\b|;))"));
    static const QRegularExpression otherPin(
        QStringLiteral(R"(^\s*(?:var\s+|dim\s+)?(\w+)\s*(?::|\bas\b)\s*(?:sbit|char)\s+at\b)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList twice;
    QSet<QString> names;
    QDirIterator files(
        folder, {QStringLiteral("*.c"), QStringLiteral("*.h"), QStringLiteral("*.qpas"), QStringLiteral("*.qbas")},
        QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const bool c = file.endsWith(QLatin1String(".c")) || file.endsWith(QLatin1String(".h"));
        for (const QString& line : ReadTextLines(file)) {
            const QRegularExpressionMatch m = (c ? cPin : otherPin).match(line);
            if (!m.hasMatch())
                continue;
            ++declared;
            const QString name = m.captured(1).toUpper();
            if (names.contains(name))
                twice << QFileInfo(file).fileName() + QStringLiteral(": ") + m.captured(1);
            names.insert(name);
        }
    }
    return twice;
}

// Generates the session's project into its folder and checks its pins.
void ExpectEveryPinOnce(Session& session, const QString& path)
{
    ProjectCodeGenerator generator;
    const auto messages = std::make_shared<RunMessages>();
    InstallOutputWriters(generator.state().Writers, messages);
    InstallResourceWriters(generator.state().Writers, messages);
    InstallConstInitialisers(generator.state());
    session.p().files().SetCodeGeneration(&generator);
    session.p().files().SaveProject(path, false, true);
    const QString folder = QFileInfo(path).path() + u'/' + QFileInfo(path).completeBaseName() + QStringLiteral("_Code");
    int declared = 0;
    const QStringList twice = PinsDeclaredTwice(folder, declared);
    EXPECT_TRUE(twice.isEmpty()) << twice.join(QStringLiteral(", ")).toStdString();
    EXPECT_GT(declared, 4);
    session.p().files().SetCodeGeneration(nullptr);
}

} // namespace

TEST(PinDeclarations, NoGeneratedFileDeclaresAPinTwice)
{
    ProjectHarness h;
    CopyTree(QStringLiteral(PW_DATA_DIR) + QStringLiteral("/Resources"),
             h.env.dataDir() + QStringLiteral("/Resources"));
    // Compilers with the EPSON library, so that S1D13700 can be chosen on the Custom board.
    for (const char* family : {"quillC", "quillPascal", "quillBasic"}) {
        const QString folder = h.env.InstallCompiler(QStringLiteral("%1 PRO for PIC").arg(QLatin1String(family)), {});
        WriteFile(folder + QStringLiteral("/Defs/P18F4520.qlk"),
                  "<?xml version=\"1.0\"?><DEVICE><LIBRARIES><LIB><ALIAS>EPSON_S1D13700</ALIAS></LIB>"
                  "</LIBRARIES></DEVICE>");
    }
    QStringList cases;
    {
        auto session = h.NewSession();
        for (const QString& board : session->s().BoardNames)
            if (board != kCustomBoard && !board.startsWith(QLatin1String("Pw")))
                cases << board;
        ASSERT_EQ(cases.size(), 8);
        for (const QString& controller : CustomControllerNames())
            cases << kCustomBoard + u'/' + controller;
    }
    int run = 0;
    for (const QString& c : cases) {
        for (int language = 0; language < 3; ++language) {
            SCOPED_TRACE((c + QStringLiteral(" language %1").arg(language + 1)).toStdString());
            const QString path = h.Path(QStringLiteral("Pins%1/Pins.pnwrt").arg(run++));
            QDir().mkpath(QFileInfo(path).path());
            {
                auto session = h.NewSession();
                SettingsController& sc = session->c();
                const QString board = c.section(u'/', 0, 0);
                ASSERT_TRUE(sc.SelectComboItem(SettingsField::Board, board));
                if (board == kCustomBoard) {
                    sc.SelectComboIndex(SettingsField::Compiler, language * 6); // the PIC compiler of each family
                    ASSERT_TRUE(sc.SelectComboItem(SettingsField::Controller, c.section(u'/', 1)));
                } else {
                    sc.SelectComboIndex(SettingsField::Compiler, language);
                }
                ASSERT_EQ(session->p().target().Language, language + 1);
                session->p().SetProjectFileName(path);
                session->p().AddScreen();
                AddObject<TDgrButton>(session->p(), ObjectKind::Button, 5, 5);
                ExpectEveryPinOnce(*session, path);
            }
            auto reader = h.NewSession();
            ASSERT_TRUE(reader->p().files().OpenProject(path));
            ExpectEveryPinOnce(*reader, path);
            EXPECT_TRUE(h.dialogs.fake.shown.isEmpty()) << h.dialogs.fake.shown.first().instruction.toStdString();
        }
    }
}
