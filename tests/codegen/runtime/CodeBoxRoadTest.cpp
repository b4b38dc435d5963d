// A line typed in each of the five code boxes, the project taken to another language, saved, read
// back by a project that starts afresh (as after quitting the program) and taken back: the boxes
// hold the lines as typed, in the other language they stood as its comments inside its routines,
// and every C program on the way builds and runs on the target emulation with the C lines where
// the user wrote them.
#include "PascalBasicChecks.h"
#include "RoadSupport.h"
#include "model/LineComments.h"

#include <algorithm>

using namespace pw;
using namespace pw::test;

namespace {

struct Box {
    SettingsField field;
    CodeBlock block;
};
const Box kBoxes[] = {
    {SettingsField::McuInitCode, CodeBlock::McuInit},
    {SettingsField::AdcInitCode, CodeBlock::AdcInit},
    {SettingsField::MediumDeclarations, CodeBlock::Declarations},
    {SettingsField::MediumInitCode, CodeBlock::MediumInit},
    {SettingsField::MediumReadCode, CodeBlock::MediumRead},
};

const char* const kCompilers[] = {"", "quillC PRO for PIC", "quillPascal PRO for PIC", "quillBasic PRO for PIC"};

// A line of the language that fits the box: a declaration among the global declarations, a
// statement in a routine (outside C ending in a backslash, which a C comment would take as going on
// to the next line).
QString TypedLine(int language, CodeBlock block)
{
    const bool declaration = block == CodeBlock::Declarations;
    switch (language) {
    case LanguageC:
        return declaration ? QStringLiteral("volatile unsigned char typed_in_box = 0x42;")
                           : QStringLiteral("  typed_in_box = 0x42;");
    case LanguagePascal:
        return declaration ? QStringLiteral("var typed_in_box : byte;")
                           : QStringLiteral("    typed_in_box := $42; // a C comment of it would go on \\");
    default:
        return declaration ? QStringLiteral("dim typed_in_box as byte")
                           : QStringLiteral("  typed_in_box = 0x42 ' a C comment of it would go on \\");
    }
}

// The box with the line typed: at the end of the declarations, before a routine's last line.
QStringList Typed(const QStringList& box, int language, CodeBlock block)
{
    QStringList typed = box;
    typed.insert(block == CodeBlock::Declarations ? typed.size() : typed.size() - 1, TypedLine(language, block));
    return typed;
}

// Whether the lines stand one after the other in the file.
bool HoldsInOrder(const QStringList& file, const QStringList& lines)
{
    for (qsizetype at = 0; at + lines.size() <= file.size(); ++at)
        if (file.mid(at, lines.size()) == lines)
            return true;
    return false;
}

void ExpectProgramBuilds(RoadProject& road, const std::string& what)
{
    const int language = road.controller.target().Language;
    const QString driver = road.Folder() + QStringLiteral("Demo_driver") + SourceExtensionOf(language);
    const QStringList lines = ReadLines(driver);
    if (language == LanguageC) {
        TargetRunOptions options;
        options.displayWidth = 128;
        options.displayHeight = 64;
        const TargetRunResult run = RunTargetProgram(road.Folder(), options);
        EXPECT_TRUE(run.ok()) << what << "\n" << run.diagnostics().toStdString();
    } else {
        EXPECT_TRUE(BlocksBalanced(lines, language)) << what;
        EXPECT_TRUE(NoForeignCode(lines, language)) << what;
    }
}

} // namespace

TEST(Road, LinesTypedInTheCodeBoxesComeBackAfterAnotherLanguageAndARestart)
{
    for (int from = 1; from <= 3; ++from) {
        for (int to = 1; to <= 3; ++to) {
            if (from == to)
                continue;
            const std::string what = std::string(kCompilers[from]) + " -> " + kCompilers[to];
            QTemporaryDir kept;
            QString projectFile;
            QList<QStringList> typed;
            QByteArray savedBefore;
            {
                RoadProject road;
                road.UseCustomBoard(QLatin1String(kCompilers[from]), QStringLiteral("KS0108"),
                                    QStringLiteral("128x64"));
                road.UseExternalResources();
                road.project.AddScreen();
                for (const Box& box : kBoxes) {
                    typed << Typed(*road.controller.CodeBoxLines(box.field), from, box.block);
                    road.controller.SetCodeBoxLines(box.field, typed.last());
                }
                road.Generate();
                savedBefore = ReadFile(road.project.ProjectFileName());
                if (from == LanguageC) {
                    const QStringList driver = ReadLines(road.Folder() + QStringLiteral("Demo_driver.c"));
                    for (const QStringList& lines : typed)
                        EXPECT_TRUE(HoldsInOrder(driver, lines)) << what << "\n" << lines.join(u'\n').toStdString();
                }
                ExpectProgramBuilds(road, what + " before");

                road.ChangeCompiler(QLatin1String(kCompilers[to]));
                for (const Box& box : kBoxes) {
                    // The line behind the comment mark (and "|"), with a "|" after a backslash.
                    const QString line = TypedLine(from, box.block);
                    const QString comment =
                        LineCommentOf(to) + u'|' + line + (line.endsWith(u'\\') ? QStringLiteral("|") : QString());
                    const QStringList& shown = *road.controller.CodeBoxLines(box.field);
                    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                            [&](const QString& l) { return l.trimmed() == comment.trimmed(); }))
                        << what << "\n"
                        << shown.join(u'\n').toStdString();
                }
                road.Generate();
                ExpectProgramBuilds(road, what + " in the other language");
                CopyTree(QFileInfo(road.project.ProjectFileName()).path(), kept.path());
                projectFile = kept.filePath(QFileInfo(road.project.ProjectFileName()).fileName());
            }

            RoadProject restarted;
            ASSERT_TRUE(restarted.project.files().OpenProject(projectFile)) << what;
            ASSERT_EQ(restarted.controller.target().Language, to) << what;
            restarted.ChangeCompiler(QLatin1String(kCompilers[from]));
            for (qsizetype i = 0; i < typed.size(); ++i)
                EXPECT_EQ(restarted.controller.CodeBoxLines(kBoxes[i].field)->join(u'\n').toStdString(),
                          typed[i].join(u'\n').toStdString())
                    << what;
            restarted.Generate();
            EXPECT_EQ(ReadFile(projectFile).toStdString(), savedBefore.toStdString()) << what;
            if (from == LanguageC) {
                const QStringList driver = ReadLines(restarted.Folder() + QStringLiteral("Demo_driver.c"));
                for (const QStringList& lines : typed)
                    EXPECT_TRUE(HoldsInOrder(driver, lines)) << what << "\n" << lines.join(u'\n').toStdString();
            }
            ExpectProgramBuilds(restarted, what + " back");
        }
    }
}
