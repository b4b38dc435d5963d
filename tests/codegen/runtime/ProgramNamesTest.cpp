// An object named after what the generated program uses besides its own declarations: a routine
// of a code block that the start-up calls, a routine of the display library, C's other spelling
// of "asm", a type of Pascal. The run refuses it, naming the object, or the program builds on the
// host (C) or declares each name once and hides no routine or type it uses (Pascal, Basic).
#include "PascalBasicChecks.h"
#include "TouchRunSupport.h"
#include "codegen/CodegenTestSupport.h"

#include "model/Constants.h"
#include "model/settings/TargetRules.h"
#include "platform/FileError.h"

#include <QDirIterator>

using namespace pw;
using namespace pw::test;

namespace {

TEST(ProgramNames, AnObjectNamedAfterWhatTheProgramUsesGivesNoBrokenProgram)
{
    const struct {
        int language;
        const char* name;
    } cases[] = {
        {LanguageC, "Init_MCU"},      {LanguageC, "Glcd_Box"},      {LanguageC, "Delay_ms"},
        {LanguageC, "__asm"},         {LanguagePascal, "Init_MCU"}, {LanguagePascal, "Glcd_Box"},
        {LanguagePascal, "Delay_ms"}, {LanguagePascal, "Word"},     {LanguageBasic, "init_mcu"},
        {LanguageBasic, "GLCD_BOX"},  {LanguageBasic, "Delay_ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " " + c.name);
        GeneratedProgram gp(c.language);
        gp.P.Target.TouchPanel.Calibration.Preset = false; // the calibration waits with Delay_ms
        gp.P.Target.McuInitCode = CodeBlockTemplate(CodeBlock::McuInit, c.language, gp.P.Target.Architecture);
        gp.P.Target.TouchPanel.AdcInitCode =
            CodeBlockTemplate(CodeBlock::AdcInit, c.language, gp.P.Target.Architecture);
        TMyScreen* screen = gp.P.AddScreen(QStringLiteral("Screen1"));
        gp.P.Add<TDgrLabel>(screen, QLatin1String(c.name), false, QStringLiteral("Hi"))->SetBounds(2, 2, 40, 12);
        gp.P.Add<TDgrBox>(screen, QStringLiteral("Box1"))->SetBounds(2, 20, 40, 12);
        try {
            gp.Generate();
        } catch (const FileError& e) {
            EXPECT_TRUE(e.message().contains(u'"' + QLatin1String(c.name) + u'"')) << e.message().toStdString();
            continue;
        }
        if (c.language == LanguageC) {
            const TargetRunResult run = gp.Run(QStringLiteral("press 0 63\nrelease\npress 127 0\nrelease\n"));
            EXPECT_TRUE(run.ok()) << run.diagnostics().toStdString();
            continue;
        }
        std::vector<QStringList> files;
        QDirIterator it(gp.G.OutputFolder, {u'*' + SourceExtensionOf(c.language)});
        while (it.hasNext()) {
            files.push_back(ReadLines(it.next()));
            EXPECT_TRUE(NoDuplicateDeclarations(files.back(), c.language)) << it.fileName().toStdString();
        }
        EXPECT_TRUE(CalledRoutinesAreKnown(files, c.language));
    }
}

} // namespace
