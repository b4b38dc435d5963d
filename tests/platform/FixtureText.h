#pragma once
// The text of a fixture under tests/fixtures/platform, read as Latin-1; a file that cannot be read
// fails the test and gives an empty text.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>

namespace pw::test {

inline QString ReadFixture(const char* name)
{
    QFile file(QStringLiteral(PW_FIXTURES_DIR "/platform/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromLatin1(file.readAll());
}

} // namespace pw::test
