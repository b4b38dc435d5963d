// What Save says when a file it would write cannot be written, said before anything is written.
#include "DemoWindowTest.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace pw;

namespace {

class SaveMessagesTest : public test::DemoWindowTest {
protected:
    // Every file below folder with its bytes.
    static QMap<QString, QByteArray> FilesBelow(const QString& folder)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            files.insert(path, file.readAll());
        }
        return files;
    }
    // Drags Box1 of the demo project by the offset: an edit as the user makes it.
    void DragBox(QPointF by) const
    {
        DiagramView* view = window->Designer()->view();
        const auto* block = static_cast<const Block*>(diagram().FindControl(QStringLiteral("Box1")));
        const QPoint press = view->ToWindow(block->Bounds().center()).toPoint();
        const QPoint release = view->ToWindow(block->Bounds().center() + by).toPoint();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, press);
        QTest::mouseMove(view->viewport(), (press + release) / 2);
        QTest::mouseMove(view->viewport(), release);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, release);
        QApplication::processEvents();
    }
};

// A project saved under a name the file system takes, while the copy a save writes beside a file
// first has a name seven bytes longer: with a 255-byte name that copy cannot be made, and with a
// 240-byte one the generated caret file's cannot. Save names the reason in the write error's form
// before it writes anything: the files stay as they were and the project stays modified. Where
// every name fits, the save goes through.
TEST_F(SaveMessagesTest, ANameTooLongForTheFileSystemIsRefusedBeforeAnythingIsWritten)
{
    if (pathconf(QFile::encodeName(work.path()).constData(), _PC_NAME_MAX) != 255)
        GTEST_SKIP() << "the file system here does not take names of 255 bytes";
    Project& p = window->project();
    const struct {
        int nameBytes;
        bool generate;
        bool refused;
        // The file the message names: its path below the project's folder.
        const char* tooLong;
    } cases[] = {
        {255, false, true, ""},
        {255, true, true, ""},
        {240, true, true, "_Code/*/_events_code.ini"},
        {240, false, false, ""},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nameBytes) + (c.generate ? " generating" : " saving only"));
        const QString folder = work.filePath(QStringLiteral("round%1").arg(++round));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString name = QStringLiteral("P") + QString(c.nameBytes - 7, u'a');
        const QString path = folder + u'/' + name + QStringLiteral(".pnwrt");
        ASSERT_TRUE(QFile::copy(project, path));
        // The previous round's project, still modified, is closed without saving.
        dialogs.fake.clear();
        dialogs.fake.answers = {mrNo};
        ASSERT_TRUE(p.files().OpenProject(path));
        window->ActivateDisplayPanel();
        QApplication::processEvents();
        window->settings().GenerateCodeOnSave = c.generate;
        DragBox(QPointF(6, 4));
        ASSERT_TRUE(p.IsModified());
        const QMap<QString, QByteArray> before = FilesBelow(folder);

        dialogs.fake.clear();
        dialogs.fake.answers = {mrOk, mrOk, mrOk};
        QTest::keyClick(window->Designer()->view()->viewport(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();

        if (!c.refused) {
            EXPECT_FALSE(p.IsModified());
            EXPECT_TRUE(dialogs.fake.shown.isEmpty());
            continue;
        }
        const QString tooLong = *c.tooLong ? QString::fromLatin1(c.tooLong)
                                                 .replace(QStringLiteral("*/"), p.target().Compiler + u'/' + name)
                                                 .prepend(folder + u'/' + name)
                                           : path;
        ASSERT_EQ(dialogs.fake.shown.size(), 1);
        EXPECT_EQ(dialogs.fake.shown[0].instruction,
                  QStringLiteral("Cannot write file \"%1\": the file name is too long for the file system")
                      .arg(QDir::toNativeSeparators(tooLong)));
        EXPECT_TRUE(p.IsModified());
        EXPECT_TRUE(window->windowActions().Action(QStringLiteral("actSaveProject"))->isEnabled());
        EXPECT_EQ(FilesBelow(folder), before);
    }
}

} // namespace
