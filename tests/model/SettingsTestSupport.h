#pragma once
// Shared set-up of the settings and board tests: a program data folder and a user folder of
// their own (with "Board Defs" copied from a fixture or from the shipped data), an optional fake
// compiler install, and a recorder of what the settings emit and ask of the user.
#include "model/Project.h"
#include "model/settings/SettingsController.h"
#include "platform/FakeDialogs.h"
#include "TestFolders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Readable QString values in assertion messages.
static inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
static inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{' << list.join(QStringLiteral("|")).toStdString() << '}';
}

namespace pw::test {

inline QString Fixture(const QString& relative)
{
    return QStringLiteral(PW_FIXTURES_DIR) + QStringLiteral("/model/") + relative;
}

inline QString ShippedBoardDefs()
{
    return QStringLiteral(PW_DATA_DIR) + QStringLiteral("/Board Defs");
}

inline void CopyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::copy(from + u'/' + name, to + u'/' + name)) << name.toStdString();
    for (const QString& name : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        CopyTree(from + u'/' + name, to + u'/' + name);
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compares written bytes with a golden file under tests/fixtures/model/expected; on a difference
// the actual bytes are left beside the test binary for inspection.
inline void ExpectGolden(const QByteArray& actual, const QString& goldenName)
{
    const QByteArray expected = ReadFile(Fixture(QStringLiteral("expected/") + goldenName));
    if (actual == expected)
        return;
    const QString written = QStringLiteral(PW_TEST_BINARY_DIR) + QStringLiteral("/actual-") + goldenName;
    WriteFile(written, actual);
    ADD_FAILURE() << "differs from golden " << goldenName.toStdString() << "; actual output in "
                  << written.toStdString();
}

// Points the program data and user folders at temporary folders for the test's lifetime.
class FolderEnvironment {
public:
    FolderEnvironment()
    {
        // The shipped device lists come with the program data.
        QFile::copy(QStringLiteral(PW_DATA_DIR) + QStringLiteral("/DefaultDevices.ini"),
                    dataDir() + QStringLiteral("/DefaultDevices.ini"));
    }

    QString dataDir() const { return m_folders.data(); }
    QString userDir() const { return m_folders.user(); }
    QString programBoards() const { return dataDir() + QStringLiteral("/Board Defs"); }
    QString userBoards() const { return userDir() + QStringLiteral("/Board Defs"); }

    void UseBoardDefs(const QString& from) { CopyTree(from, programBoards()); }
    void UseShippedBoardDefs() { UseBoardDefs(ShippedBoardDefs()); }

    // Installs a fake compiler: its folder (with the given device files under Defs) is
    // recorded under HKEY_CURRENT_USER.
    QString InstallCompiler(const QString& compilerName, const QStringList& deviceFiles)
    {
        const QString folder = userDir() + QStringLiteral("/compilers/") + compilerName;
        for (const QString& device : deviceFiles)
            WriteFile(folder + QStringLiteral("/Defs/") + device, "<?xml version=\"1.0\"?><DEVICE/>");
        QDir().mkpath(folder + QStringLiteral("/Defs"));
        m_registry += QStringLiteral("[Software\\Tessellon\\%1]\r\n@=%2\r\n").arg(compilerName, folder).toUtf8();
        WriteFile(userDir() + QStringLiteral("/Registry.ini"), m_registry);
        return folder;
    }

private:
    TestFolders m_folders;
    QByteArray m_registry;
};

// Gives the project a current screen of the orientation (0 landscape), as the settings read it.
inline TMyScreen& AddCurrentScreen(Project& project, int orientation)
{
    TMyScreen& screen = project.AdoptScreen(project.NewScreen(), true);
    screen.Orientation = orientation;
    return screen;
}

// Records what the settings emit and asks of the user, in order, and answers the "Save Board As"
// dialog as scripted (Cancel when nothing is left).
class SettingsRecorder : public SettingsRequests {
public:
    explicit SettingsRecorder(SettingsController& controller) : m_controller(controller)
    {
        using C = SettingsController;
        QObject* r = &m_receiver;
        QObject::connect(&controller, &C::designerColoursChanged, r, [this](TColor draw, TColor clear) {
            drawColor = draw;
            clearColor = clear;
            calls << QStringLiteral("colours");
        });
        QObject::connect(&controller, &C::codeLanguageChanged, r, [this](int kind) { codeLanguage = kind; });
        QObject::connect(&controller, &C::displaySizeApplied, r, [this](int w, int h, const QString& zoom) {
            calls << QStringLiteral("screen %1x%2 %3").arg(w).arg(h).arg(zoom);
        });
        Record(&C::screenRepaintNeeded, "repaint");
        Record(&C::projectModified, "modified");
        QObject::connect(&controller, &C::externalResourcesSwitched, r, [this](bool external) {
            calls << (external ? QStringLiteral("show resources") : QStringLiteral("hide resources"));
        });
        Record(&C::resourceFileChanged, "locate button");
        Record(&C::eventsCodeLanguageChanged, "convert events");
        QObject::connect(&controller, &C::outputFolderChanged, r, [this](const QString& folder) {
            outputFolder = folder;
            calls << QStringLiteral("output folder");
        });
        Record(&C::generatedFilesChanged, "show generated");
        controller.SetRequests(this);
    }
    ~SettingsRecorder() override { m_controller.SetRequests(nullptr); }

    QStringList calls;
    TColor drawColor = -1;
    TColor clearColor = -1;
    int codeLanguage = 0;
    QString outputFolder;
    // Answers of the "Save Board As" dialog: result code and name.
    QList<std::pair<int, QString>> saveBoardAnswers;

    void OpenCompilerUpgradePage(const QString& compiler) override { calls << QStringLiteral("upgrade ") + compiler; }
    int ShowSaveBoardDialog(QString& name) override
    {
        calls << QStringLiteral("save board dialog");
        if (saveBoardAnswers.isEmpty())
            return mrCancel;
        const auto answer = saveBoardAnswers.takeFirst();
        name = answer.second;
        return answer.first;
    }

private:
    void Record(void (SettingsController::*signal)(), const char* entry)
    {
        QObject::connect(&m_controller, signal, &m_receiver, [this, entry] { calls << QLatin1String(entry); });
    }

    SettingsController& m_controller;
    QObject m_receiver; // the recording ends with the recorder
};

} // namespace pw::test
