#pragma once
// A fresh program data folder and user folder for one test: PANELWRIGHT_DATA_DIR and
// PANELWRIGHT_USER_DIR point into a temporary folder until the object goes.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class ScopedFolders {
public:
    ScopedFolders()
        : m_oldData(qgetenv("PANELWRIGHT_DATA_DIR")), m_oldUser(qgetenv("PANELWRIGHT_USER_DIR"))
    {
        QDir(m_root.path()).mkpath("data");
        QDir(m_root.path()).mkpath("user");
        qputenv("PANELWRIGHT_DATA_DIR", data().toLocal8Bit());
        qputenv("PANELWRIGHT_USER_DIR", user().toLocal8Bit());
    }
    ~ScopedFolders()
    {
        Restore("PANELWRIGHT_DATA_DIR", m_oldData);
        Restore("PANELWRIGHT_USER_DIR", m_oldUser);
    }
    ScopedFolders(const ScopedFolders&) = delete;
    ScopedFolders& operator=(const ScopedFolders&) = delete;

    QString data() const { return m_root.path() + "/data"; }
    QString user() const { return m_root.path() + "/user"; }

    // Writes a file (folders created) below base.
    static void Put(const QString& base, const QString& relative, const QByteArray& bytes = "x")
    {
        const QString path = base + '/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

private:
    static void Restore(const char* name, const QByteArray& old)
    {
        if (old.isNull())
            qunsetenv(name);
        else
            qputenv(name, old);
    }

    QTemporaryDir m_root;
    QByteArray m_oldData;
    QByteArray m_oldUser;
};
