// Writes that run out of room partway say what happened: the file and the system's reason (a
// disk that fills takes part of a write without an error, which Qt reports as "Unknown error"
// unless the rest is written again), and the file that was there stays as it was.
#include "FullDisk.h"

#include "platform/FileError.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

using namespace pw;

namespace {

// More than the disk holds, in lines of text.
QStringList LargeText()
{
    QStringList lines;
    for (int i = 0; lines.size() * 40 < 3 * test::kFullDiskBytes; ++i)
        lines << QStringLiteral("Key%1=%2").arg(i).arg(QString(30, u'x'));
    return lines;
}

} // namespace

TEST(WriteFailure, RunningOutOfRoomNamesTheFileAndTheReasonAndKeepsTheOldFile)
{
    using Write = void (*)(const QString& path);
    struct Writer {
        const char* name;
        Write write;
    };
    static const Writer writers[] = {
        {"WriteTextLines", [](const QString& path) { WriteTextLines(path, LargeText()); }},
        {"WriteFileBytes", [](const QString& path) { WriteFileBytes(path, JoinLines(LargeText()).toLatin1()); }},
        {"IniFile::Save",
         [](const QString& path) {
             IniFile ini(path);
             for (const QString& line : LargeText())
                 ini.WriteString(QStringLiteral("Main"), line.section(u'=', 0, 0), line.section(u'=', 1));
             ini.Save();
         }},
    };
    for (const test::SmallDisk& disk : test::kSmallDisks) {
        SCOPED_TRACE(disk.name);
        const std::optional<QString> result = test::InChild(disk.prepare, [](const QString& folder) {
            QStringList report;
            for (const Writer& writer : writers) {
                const QString path = folder + QStringLiteral("/Settings.ini");
                const QStringList old = {QStringLiteral("[Main]"), QStringLiteral("Kept=1")};
                WriteTextLines(path, old);
                QString message = QStringLiteral("(written)");
                try {
                    writer.write(path);
                } catch (const FileError& e) {
                    message = e.message();
                }
                report << QLatin1String(writer.name) + QStringLiteral(": ") + message +
                              (ReadTextLines(path) == old ? QStringLiteral(" | kept") : QStringLiteral(" | changed"));
            }
            return report.join(u'\n');
        });
        if (!result) {
            std::printf("(%s cannot be made here)\n", disk.name);
            continue;
        }
        const QStringList lines = result->split(u'\n');
        ASSERT_EQ(lines.size(), std::size(writers)) << result->toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(
                lines[i].startsWith(QLatin1String(writers[i].name) + QStringLiteral(": Cannot write file \"")) &&
                lines[i].endsWith(QStringLiteral("/Settings.ini\": ") + QLatin1String(disk.reason) +
                                  QStringLiteral(" | kept")))
                << lines[i].toStdString();
        }
    }
}
