#pragma once
// A fresh program data folder and user folder for one test (TestFolders.h), with a way to put
// files into them.
#include "TestFolders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

class ScopedFolders : public pw::test::TestFolders {
public:
    // Writes a file (folders created) below base.
    static void Put(const QString& base, const QString& relative, const QByteArray& bytes = "x")
    {
        const QString path = base + '/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }
};
