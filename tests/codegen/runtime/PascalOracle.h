#pragma once
// Free Pascal as the judge of a generated Pascal program's events unit: the unit as the generator
// wrote it (the project's declarations, the user's declarations and code, the event routines),
// made into Free Pascal's form where the target's dialect differs (an "interface" line, a constant
// in code memory as an external variable, a pointer parameter as "pointer"), compiled against
// stand-ins of the units it uses that declare the types it names. What the unit's own text
// declares stays as written, so a clash of the user's names with the project's is Free Pascal's
// to find.
#include "platform/TextFile.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace pw::test {

struct FpcResult {
    bool ran = false;    // fpc was found and ran
    bool ok = false;     // the unit compiled
    QString log;         // fpc's errors
    QSet<QString> names; // lower case: the names quoted in fpc's errors, and every name of the lines
                         // it reports them on
};

inline QString FpcPath()
{
    static const QString path = QStandardPaths::findExecutable(QStringLiteral("fpc"));
    return path;
}

// The events unit's lines in Free Pascal's form, and the units it uses.
inline QStringList FpcFormOfEventsUnit(const QStringList& lines, QStringList& usedUnits, QSet<QString>& typeNames)
{
    static const QRegularExpression unitLine(QStringLiteral("^unit\\s+\\w+\\s*;"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression usesLine(QStringLiteral("^uses\\s+([^;]*);"));
    static const QRegularExpression codeConstant(
        QStringLiteral("^const\\s+(\\w+)\\s*:\\s*(\\w+)\\s*;\\s*code;\\s*external;"));
    static const QRegularExpression pointerParameter(QStringLiteral(":\\s*\\^\\s*(\\w+)"));
    static const QRegularExpression externalType(QStringLiteral(":\\s*\\^?\\s*(T\\w+)\\s*[;)]"));
    QStringList out;
    bool head = true; // before the user's declarations: the generated part
    for (QString line : lines) {
        if (line.contains(QLatin1String("User code declarations")))
            head = false;
        if (head) {
            if (const auto m = usesLine.match(line); m.hasMatch())
                for (const QString& unit : m.captured(1).split(u',', Qt::SkipEmptyParts))
                    usedUnits << unit.trimmed();
            for (auto it = externalType.globalMatch(line); it.hasNext();)
                typeNames.insert(it.next().captured(1));
            if (const auto m = codeConstant.match(line); m.hasMatch())
                line = QStringLiteral("var %1 : %2; external;").arg(m.captured(1), m.captured(2));
            if (line.startsWith(QLatin1String("procedure")) || line.startsWith(QLatin1String("function")))
                line.replace(pointerParameter, QStringLiteral(": pointer"));
        }
        out << line;
        if (unitLine.match(line).hasMatch())
            out << QStringLiteral("interface");
    }
    return out;
}

// Compiles the events unit of the generated program in folder with Free Pascal (ran is false when
// there is none).
inline FpcResult CompileWithFpc(const QString& folder)
{
    FpcResult result;
    if (FpcPath().isEmpty())
        return result;
    QDir dir(folder);
    const QStringList found = dir.entryList({QStringLiteral("*_events_code.qpas")}, QDir::Files);
    if (found.isEmpty()) {
        result.ran = true;
        result.log = QStringLiteral("no events unit in ") + folder;
        return result;
    }
    QStringList usedUnits;
    QSet<QString> typeNames;
    const QStringList unit = FpcFormOfEventsUnit(ReadTextLines(dir.filePath(found.front())), usedUnits, typeNames);
    QTemporaryDir work;
    const QString unitFile = work.filePath(QFileInfo(found.front()).completeBaseName().toLower() + ".pas");
    WriteTextFile(unitFile, unit.join(u'\n') + u'\n');
    for (const QString& used : usedUnits) {
        QStringList stub = {QStringLiteral("unit %1;").arg(used), QStringLiteral("interface")};
        if (used.endsWith(QLatin1String("_objects"), Qt::CaseInsensitive)) {
            stub << QStringLiteral("type");
            for (const QString& type : typeNames)
                stub << QStringLiteral("  %1 = record Visible : byte; end;").arg(type);
        }
        stub << QStringLiteral("implementation") << QStringLiteral("end.");
        WriteTextFile(work.filePath(used.toLower() + ".pas"), stub.join(u'\n') + u'\n');
    }
    QProcess fpc;
    fpc.setWorkingDirectory(work.path());
    fpc.start(FpcPath(), {QStringLiteral("-v0ew"), QStringLiteral("-FE") + work.path(),
                          QStringLiteral("-Fu") + work.path(), QFileInfo(unitFile).fileName()});
    result.ran = fpc.waitForFinished(120000);
    result.log = QString::fromLocal8Bit(fpc.readAllStandardOutput() + fpc.readAllStandardError());
    result.ok = result.ran && fpc.exitStatus() == QProcess::NormalExit && fpc.exitCode() == 0;
    // "file(line,col) Error: Duplicate identifier "Button1"": the quoted names and those of the line.
    static const QRegularExpression error(QStringLiteral("^(\\S+)\\((\\d+),\\d+\\) (?:Error|Fatal): (.*)$"),
                                          QRegularExpression::MultilineOption);
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    for (auto it = error.globalMatch(result.log); it.hasNext();) {
        const auto m = it.next();
        QString text;
        for (auto q = quoted.globalMatch(m.captured(3)); q.hasNext();)
            text += q.next().captured(1) + u' ';
        if (QFileInfo(m.captured(1)).fileName() == QFileInfo(unitFile).fileName())
            text += unit.value(m.captured(2).toInt() - 1);
        for (auto w = word.globalMatch(text); w.hasNext();)
            result.names.insert(w.next().captured().toLower());
    }
    return result;
}

} // namespace pw::test
