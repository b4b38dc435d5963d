// The project becomes modified only through an edit (ProjectEdit: the change, its undo snapshot and
// the mark together), and only the file work clears the mark (MarkSaved, where the project is as
// its file again). This reads the program's sources and fails on code elsewhere that sets or
// clears the flag by hand, or that connects a screen's diagram to the edit path in place of the
// project.
#include "SourceScan.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using pw::test::CodeOnly;

// Offsets in the code of what only the edit path and the file work may do: a call of the project's
// setter (a text document's own modified flag, reached through document(), is the editor's) and a
// call that clears the mark.
QList<qsizetype> SetterCalls(const QString& code)
{
    static const QRegularExpression setter(QStringLiteral(R"((document\s*\(\s*\)\s*(?:\.|->)\s*)?\bsetModified\s*\()"));
    QList<qsizetype> found;
    for (auto it = setter.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).isEmpty())
            found << m.capturedStart();
    }
    return found;
}

QList<qsizetype> MarkSavedCalls(const QString& code)
{
    static const QRegularExpression call(QStringLiteral(R"(\bMarkSaved\s*\()"));
    QList<qsizetype> found;
    for (auto it = call.globalMatch(code); it.hasNext();)
        found << it.next().capturedStart();
    return found;
}

} // namespace

TEST(ModifiedFlagSource, OnlyAnEditMarksTheProjectAndOnlyTheFileWorkClearsIt)
{
    // The setter's declaration and definition, and the one call that marks.
    const QStringList setterHomes = {QStringLiteral("src/model/Project.h"), QStringLiteral("src/model/Project.cpp"),
                                     QStringLiteral("src/model/ProjectEdit.cpp")};
    // Saving, opening and closing (and the declaration).
    const QStringList clearingHomes = {QStringLiteral("src/model/Project.h"),
                                       QStringLiteral("src/model/ProjectFiles.cpp"),
                                       QStringLiteral("src/model/ProjectFlows.cpp")};
    static const QRegularExpression flagAssignment(QStringLiteral(R"(\bm_modified\s*=(?!=))"));
    // The project, not a view, connects a screen's diagram to the edit path.
    static const QRegularExpression diagramWiring(QStringLiteral(R"(\bEditCommitted\s*=(?!=))"));
    int wirings = 0;
    QStringList uses;
    int edits = 0;
    pw::test::ForEachSource([&](const pw::test::SourceFile& f) {
        if (!f.relative.startsWith(QLatin1String("src/")))
            return;
        edits += int(f.code.count(QLatin1String("ProjectEdit(")));
        if (!setterHomes.contains(f.relative))
            for (qsizetype offset : SetterCalls(f.code))
                uses << f.LineAt(offset);
        if (!clearingHomes.contains(f.relative))
            for (qsizetype offset : MarkSavedCalls(f.code))
                uses << f.LineAt(offset);
        if (f.relative != QLatin1String("src/model/Project.h") && f.relative != QLatin1String("src/model/Project.cpp"))
            for (auto it = flagAssignment.globalMatch(f.code); it.hasNext();)
                uses << f.LineAt(it.next().capturedStart());
        for (auto it = diagramWiring.globalMatch(f.code); it.hasNext();) {
            const qsizetype offset = it.next().capturedStart();
            if (f.relative == QLatin1String("src/model/Project.cpp"))
                ++wirings;
            else
                uses << f.LineAt(offset);
        }
    });
    EXPECT_TRUE(uses.isEmpty()) << uses.join(u'\n').toStdString();
    // The scan saw the sources: the edits are there.
    EXPECT_GT(edits, 20);
    EXPECT_EQ(wirings, 1);
}

// The check itself, on the forms a call can take.
TEST(ModifiedFlagSource, TheCheckSeesEveryFormOfTheSetter)
{
    const struct {
        const char* code;
        bool setter;
        bool clearing;
    } cases[] = {
        {"m_project.setModified(true);", true, false},
        {"project()\n    .setModified (unsaved);", true, false},
        {"p->setModified(false);", true, false},
        {"setModified(true);", true, false},
        {"m_project.MarkSaved();", false, true},
        {"m_srcEditor->document()->setModified(false);", false, false}, // the editor's own flag
        {"editor.document().setModified(false);", false, false},
        {"// m_project.setModified(true);", false, false},
        {"QString t = \"setModified(true)\";", false, false},
        {"bool IsModified() const;", false, false},
    };
    for (const auto& c : cases) {
        const QString code = CodeOnly(QString::fromUtf8(c.code));
        EXPECT_EQ(!SetterCalls(code).isEmpty(), c.setter) << c.code;
        EXPECT_EQ(!MarkSavedCalls(code).isEmpty(), c.clearing) << c.code;
    }
}
