#pragma once
// A program data folder and a user folder of a test's own: PANELWRIGHT_DATA_DIR and
// PANELWRIGHT_USER_DIR point at them while the object lives and are put back when it goes (a
// variable that was unset before is unset again, not left empty).
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace pw::test {

// An environment variable with a value of the test's own until the object goes.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QString& value) : m_name(name), m_old(qgetenv(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnvironment()
    {
        if (m_old.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, m_old);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    QByteArray m_old;
};

class TestFolders {
public:
    // Both folders fresh and empty, in one temporary folder.
    TestFolders() : TestFolders(QString()) {}
    // The given folder (a fixture, say) as the program data, and a fresh user folder.
    explicit TestFolders(const QString& programData)
        : m_data(programData.isEmpty() ? Made("data") : programData), m_user(Made("user")),
          m_dataVariable("PANELWRIGHT_DATA_DIR", m_data), m_userVariable("PANELWRIGHT_USER_DIR", m_user)
    {
    }
    TestFolders(const TestFolders&) = delete;
    TestFolders& operator=(const TestFolders&) = delete;

    QString data() const { return m_data; }
    QString user() const { return m_user; }

private:
    QString Made(const char* name)
    {
        QDir(m_root.path()).mkpath(QLatin1String(name));
        return m_root.path() + u'/' + QLatin1String(name);
    }

    QTemporaryDir m_root;
    QString m_data;
    QString m_user;
    ScopedEnvironment m_dataVariable;
    ScopedEnvironment m_userVariable;
};

} // namespace pw::test
