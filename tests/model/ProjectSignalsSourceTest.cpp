// The project is the one place that announces its changes: code outside src/model changes it
// through its operations (setModified, RemoveScreen, SetStatus, ...), which emit, and never emits
// the project's signals or sets its modified flag itself. This reads the program's sources and
// fails on code elsewhere that does.
#include "SourceScan.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using pw::test::CodeOnly;
using pw::test::kSourceRoot;

// The names of the project's signals, as its header declares them.
QStringList ProjectSignals()
{
    QFile file(kSourceRoot + QStringLiteral("/src/model/Project.h"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString code = CodeOnly(QString::fromUtf8(file.readAll()));
    const qsizetype from = code.indexOf(QLatin1String("signals:"));
    const qsizetype to = code.indexOf(QLatin1String("private:"), from);
    if (from < 0 || to < 0)
        return {};
    static const QRegularExpression declaration(QStringLiteral(R"(\bvoid\s+(\w+)\s*\()"));
    QStringList names;
    for (auto it = declaration.globalMatch(code.mid(from, to - from)); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// Offsets in the code of what only the project may do: an emit through an object expression
// that names the project or of a signal the project has (an emit of a class's own signal, with
// no object, is that class's), and an assignment of the modified flag.
QList<qsizetype> ProjectAnnouncements(const QString& code, const QStringList& projectSignals)
{
    static const QRegularExpression emitStatement(QStringLiteral(R"(\b(?:emit|Q_EMIT)\b([^;]*))"));
    // The object expression: names and calls joined by "." or "->", before the signal's name.
    static const QRegularExpression callee(
        QStringLiteral(R"(^\s*((?:[\w:]+\s*(?:\([^()]*\))?\s*(?:\.|->)\s*)*)(\w+)\s*\()"));
    static const QRegularExpression modifiedAssignment(QStringLiteral(R"(\b(DiagramModified|m_modified)\s*=(?!=))"));
    const auto namesProject = [](const QString& text) {
        return text.contains(QLatin1String("project"), Qt::CaseInsensitive);
    };
    QList<qsizetype> found;
    for (auto it = emitStatement.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch statement = it.next();
        const QRegularExpressionMatch call = callee.match(statement.captured(1));
        const bool announces = call.hasMatch()
                                   ? !call.captured(1).isEmpty() &&
                                         (namesProject(call.captured(1)) || projectSignals.contains(call.captured(2)))
                                   : namesProject(statement.captured(1));
        if (announces)
            found << statement.capturedStart();
    }
    for (auto it = modifiedAssignment.globalMatch(code); it.hasNext();)
        found << it.next().capturedStart();
    return found;
}

} // namespace

TEST(ProjectSignals, OnlyTheModelAnnouncesTheProjectsChanges)
{
    const QStringList projectSignals = ProjectSignals();
    ASSERT_TRUE(projectSignals.contains(QStringLiteral("modifiedChanged")));
    ASSERT_TRUE(projectSignals.contains(QStringLiteral("statusChanged")));
    QStringList uses;
    pw::test::ForEachSource([&](const pw::test::SourceFile& f) {
        if (f.relative.startsWith(QLatin1String("src/model/")))
            return;
        for (qsizetype offset : ProjectAnnouncements(f.code, projectSignals))
            uses << f.LineAt(offset);
    });
    EXPECT_TRUE(uses.isEmpty()) << uses.join(u'\n').toStdString();
}

// The check itself, on the forms an emit or an assignment can take.
TEST(ProjectSignals, TheCheckSeesEveryFormOfAnnouncement)
{
    const QStringList projectSignals = {QStringLiteral("screenRemoved"), QStringLiteral("opened")};
    const struct {
        const char* code;
        bool found;
    } cases[] = {
        {"emit m_project.statusChanged(a, b, c);", true},
        {"emit project().resourceFileChanged();", true},
        {"emit m_designer.project().currentScreenNameChanged();", true},
        {"emit m_project\n    .selectionCleared();", true},
        {"Q_EMIT p->screenRemoved(*s);", true}, // a project signal through any object
        {"emit (*theProject).closed();", true}, // an expression the pattern does not take apart
        {"m_project.DiagramModified = true;", true},
        {"p.m_modified=false;", true},
        {"emit opened();", false},                      // a class's own signal of the same name
        {"emit m_designer.objectInspected(c);", false}, // another object's signal
        {"emit self->commitData(combo);", false},
        {"// emit m_project.opened();", false},
        {"m_project.setModified(true);", false},
        {"if (p.m_modified == x) {}", false},
    };
    for (const auto& c : cases) {
        const QString code = CodeOnly(QString::fromUtf8(c.code));
        EXPECT_EQ(!ProjectAnnouncements(code, projectSignals).isEmpty(), c.found) << c.code;
    }
}
