// A project larger than the component text's limit for pasted and imported text: whatever the
// writer writes, the reader reads. Runs as its own ctest entry (label "large").
#include "ProjectTestSupport.h"

using namespace pw;
using namespace pw::test;

TEST(LargeProject, AboveSixtyFourMebibytesRoundTrips)
{
    ProjectHarness h;
    const QString path = h.Path(QStringLiteral("Large.pnwrt"));
    QByteArray picture;
    {
        auto session = h.NewSession();
        BuildGoldenProject(*session, path);
        // A one-bit picture 8 pixels wide and tall enough for 33 MiB of rows: 66 MiB of hex.
        BmpSpec spec;
        spec.lit = [](int x, int y) { return x == y; };
        picture = BuildBmp(spec);
        const qsizetype rows = 33 * 1024 * 1024 / 4;
        picture.append(QByteArray(rows * 4 - (picture.size() - 62), '\x55'));
        PutU32(picture, 2, quint32(picture.size()));
        PutU32(picture, 22, quint32(rows));
        auto* image = AddObject<TDgrImage>(session->p(), ObjectKind::Image, 90, 2);
        image->Name = QStringLiteral("HugeImage");
        image->Picture = picture;
        image->PictureWidth = 8;
        image->PictureHeight = int(rows);
        session->p().files().SaveProject(path, false, false);
    }
    EXPECT_GT(QFileInfo(path).size(), qint64(64) * 1024 * 1024);

    auto session = h.NewSession();
    ASSERT_TRUE(session->p().files().OpenProject(path));
    EXPECT_TRUE(h.dialogs.fake.shown.isEmpty());
    auto* image = dynamic_cast<TDgrImage*>(
        session->p().FindObjectOnScreen(QStringLiteral("TDgrImage"), QStringLiteral("HugeImage"), 0));
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->Picture == picture);
    EXPECT_FALSE(image->PictureUnreadable);
    const QString again = h.Path(QStringLiteral("Again.pnwrt"));
    session->p().files().SaveProject(again, false, false);
    EXPECT_TRUE(ReadFile(again) == ReadFile(path));
}
