// The names of a run's arrays: picture identifiers and their clashes, font keys, font array
// identifiers (sharing the clash table with the pictures), the usage list and the mapping of the
// designer's default font to the display library's own.
#include "ResourceTestSupport.h"

#include "codegen/FontResources.h"
#include "codegen/ResourceInventory.h"
#include "codegen/ResourcesWriter.h"
#include "platform/FakeDialogs.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

using test::ResourceProject;

// Each path is added and then looked up. The expected identifiers show the rules: the folder and
// drive part (either slash, or a bare "C:") is dropped, characters outside an identifier become
// underscores, and a leading digit gets an underscore in front. A name already taken, ignoring
// letter case, gets the next free numbered suffix.
TEST(ResourceNamesTest, PictureIdentifiersAndClashes)
{
    struct Step {
        const char* path;
        const char* identifier;
    };
    // The third step differs from the first only in letter case, so it returns the first one's
    // identifier and adds no picture. The fifth step takes logo_bmp_3 for itself, so the clash
    // after it skips from _2 to _4.
    const Step steps[] = {
        {"C:\\a\\logo.bmp", "logo_bmp"},
        {"C:\\b\\Logo.bmp", "Logo_bmp_1"},
        {"c:\\A\\LOGO.BMP", "logo_bmp"}, // the same picture in other letters
        {"D:\\logo.bmp", "logo_bmp_2"},
        {"D:\\x\\logo_bmp_3", "logo_bmp_3"}, // a file named like a numbered clash
        {"E:\\logo.bmp", "logo_bmp_4"},      // so the next clash counts on past it
        {"1.bmp", "_1_bmp"},                 // not an identifier: made one
        {"my-logo.bmp", "my_logo_bmp"},
        {".\\pictures\\my logo.bmp", "my_logo_bmp_1"},
        {"/home/u/pic.v2.bmp", "pic_v2_bmp"},
        {"C:photo.JPG", "photo_JPG"},
    };
    TMyImageList images;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.path);
        images.AddImage(QString::fromLatin1(step.path), nullptr);
        EXPECT_EQ(images.GetImageIdentifier(QString::fromLatin1(step.path)).toStdString(), step.identifier);
    }
    // Eleven steps, one of them a repeat, leave ten pictures.
    EXPECT_EQ(images.Items.size(), std::size(steps) - 1);
    // The stored path keeps the spelling of its first addition, not that of the later
    // "c:\A\LOGO.BMP".
    EXPECT_EQ(images.Items[0].Path, QStringLiteral("C:\\a\\logo.bmp")) << "as the first object gave it";
    // Lookup ignores case over the whole path, so this matches the second step.
    EXPECT_EQ(images.GetImageIdentifier(QStringLiteral("C:\\B\\LOGO.bmp")), QStringLiteral("Logo_bmp_1"));
    // A path that was never added gives an empty identifier, even though its file name is already
    // in the table.
    EXPECT_TRUE(images.GetImageIdentifier(QStringLiteral("C:\\c\\logo.bmp")).isEmpty());

    // Font arrays draw from the same table.
    EXPECT_EQ(images.Identifiers.Register(QStringLiteral("My_Logo_Bmp")), QStringLiteral("My_Logo_Bmp_2"));
    // The table ignores case here too: My_Logo_Bmp meets my_logo_bmp and my_logo_bmp_1 and gets
    // _2. A new name comes back unchanged, and its second registration gets _1.
    EXPECT_EQ(images.Identifiers.Register(QStringLiteral("Tahoma10x11_Regular")),
              QStringLiteral("Tahoma10x11_Regular"));
    EXPECT_EQ(images.Identifiers.Register(QStringLiteral("Tahoma10x11_Regular")),
              QStringLiteral("Tahoma10x11_Regular_1"));
}

// Three objects show one picture under paths that differ only in letter case: on two screens and
// in the resource collection. They become a single item listing the objects in that order, while
// the same file name in another folder becomes a second item numbered _1.
TEST(ResourceNamesTest, CollectedPicturesKeepEveryObjectOnce)
{
    ResourceProject p;
    TMyScreen& first = p.AddScreen();
    TDgrImage& a = p.AddImage(first, QStringLiteral("Image1"), QStringLiteral("C:\\a\\logo.bmp"), {"#"});
    TDgrImage& b = p.AddImage(p.AddScreen(), QStringLiteral("Image2"), QStringLiteral("C:\\A\\Logo.bmp"), {"#"});
    TDgrImage& c = p.AddImage(p.Collection(), QStringLiteral("Image3"), QStringLiteral("C:\\a\\LOGO.bmp"), {"#"});
    p.AddImage(p.Collection(), QStringLiteral("Image4"), QStringLiteral("C:\\b\\logo.bmp"), {"#"});
    GeneratorState& g = p.Prepare();
    CollectProjectImages(g);
    ASSERT_EQ(g.ProjectImages->Items.size(), 2u);
    // Objects are compared by address, in the order they were added: first screen, second screen,
    // collection.
    EXPECT_EQ(g.ProjectImages->Items[0].Objects, (std::vector<const TDgrImage*>{&a, &b, &c}));
    EXPECT_EQ(g.ProjectImages->Items[1].Identifier, QStringLiteral("logo_bmp_1"));

    // Without image objects on the screens only the collection's pictures count.
    ResourceProject q;
    q.AddCaptioned(q.AddScreen(), QStringLiteral("Label1"), QStringLiteral("Tahoma"), 7);
    q.AddImage(q.Collection(), QStringLiteral("Image1"), QStringLiteral("x.bmp"), {"#"});
    GeneratorState& h = q.Prepare();
    CollectProjectImages(h);
    ASSERT_EQ(h.ProjectImages->Items.size(), 1u);
    EXPECT_EQ(h.ProjectImages->Items[0].Identifier, QStringLiteral("x_bmp"));
}

// Each case gives a point size, the grid, the size used in the key and the size handed to the
// importer. The key size is a multiple of the grid, and the import size is the key size divided by
// the grid. Halves go to the even quotient: 9 at grid 2 is 4.5, giving 4 and key 8; 11 is 5.5,
// giving 6 and 12; 15 is 7.5, giving 8 and 16.
TEST(ResourceNamesTest, FontKeysFollowTheGrid)
{
    struct Case {
        int size, grid, keySize, importSize;
    };
    const Case cases[] = {
        {7, 1, 7, 7}, {8, 1, 8, 8}, {9, 2, 8, 4}, {11, 2, 12, 6}, {14, 2, 14, 7}, {15, 2, 16, 8}, {21, 3, 21, 7},
    };
    for (const Case& c : cases) {
        // The trace shows size and grid together, e.g. 902 for 9 points at grid 2.
        SCOPED_TRACE(c.size * 100 + c.grid);
        EXPECT_EQ(NormalizeFontSize(c.size, c.grid), c.keySize);
        EXPECT_EQ(FontImportSize(c.size, c.grid), c.importSize);
    }
    // A key is face, key size and style words joined by commas. Here 9 points at grid 2 becomes 8,
    // and no style leaves an empty last field after the trailing comma.
    EXPECT_EQ(MakeFontKey(QStringLiteral("Tahoma"), 9, fsBold | fsItalic, 2), QStringLiteral("Tahoma,8,BoldItalic"));
    EXPECT_EQ(MakeFontKey(QStringLiteral("Tahoma"), 7, 0, 1), QStringLiteral("Tahoma,7,"));
    // These are the importer's style bits as the cases expect them: italic 1, bold 2, underline 4,
    // strike-out 8.
    EXPECT_EQ(FontEngineStyleOf(fsBold), 2);
    EXPECT_EQ(FontEngineStyleOf(fsItalic | fsUnderline | fsStrikeOut), 1 | 4 | 8);
}

// Five captioned objects share three keys. The 12-point bold objects sit on a screen and in the
// collection, and the 7-point regular ones on two different screens, so keys gather objects from
// several places.
TEST(ResourceNamesTest, OneArrayPerKeyAndEveryObjectNamesIt)
{
    ScopedFakeDialogs dialogs;
    ResourceProject p;
    TMyScreen& screen = p.AddScreen();
    p.AddCaptioned(screen, QStringLiteral("Label1"), QStringLiteral("Tahoma"), 7, 0, 48, 57);
    p.AddCaptioned<TDgrButton>(screen, QStringLiteral("Button1"), QStringLiteral("Tahoma"), 12, fsBold, 65, 70);
    p.AddCaptioned(p.AddScreen(), QStringLiteral("Label2"), QStringLiteral("Tahoma"), 7, 0, 32, 127);
    // 120 points must stay apart from 12, whose key text it starts with.
    p.AddCaptioned<TDgrProgressBar>(screen, QStringLiteral("Bar1"), QStringLiteral("Tahoma"), 120, fsBold, 48, 57);
    p.AddCaptioned(p.Collection(), QStringLiteral("Extra"), QStringLiteral("Tahoma"), 12, fsBold, 97, 99);
    GeneratorState& g = p.Prepare();
    // Pictures are collected first, as a run does, so font identifiers are registered after any
    // picture names.
    CollectProjectImages(g);

    const ProjectFonts fonts = CollectProjectFonts(g);
    // Keys are in text order, which puts "12" before "120" before "7".
    ASSERT_EQ(fonts.Keys.size(), 3u);
    EXPECT_EQ(fonts.Keys[0].Text, QStringLiteral("Tahoma,12,Bold"));
    EXPECT_EQ(fonts.Keys[1].Text, QStringLiteral("Tahoma,120,Bold"));
    EXPECT_EQ(fonts.Keys[2].Text, QStringLiteral("Tahoma,7,"));
    EXPECT_EQ(fonts.CaptionObjects.size(), 5u);
    // Ranges widen over the objects of the same face, size and style.
    EXPECT_EQ(fonts.Keys[0].Range.StartChar, 65);
    // 65..70 and 97..99 merge into 65..99; for the 7-point key, 48..57 and 32..127 give 32..127.
    EXPECT_EQ(fonts.Keys[0].Range.EndChar, 99);
    EXPECT_EQ(fonts.Keys[2].Range.StartChar, 32);
    EXPECT_EQ(fonts.Keys[2].Range.EndChar, 127);
    EXPECT_EQ(g.FontRanges.size(), 3u);
    // The usage list holds one "object,key" entry per object: the first screen's objects in the
    // order they were added, then the second screen's, then the collection's.
    EXPECT_EQ(g.FontUsageList, (QStringList{"Label1,Tahoma,7,", "Button1,Tahoma,12,Bold", "Bar1,Tahoma,120,Bold",
                                            "Label2,Tahoma,7,", "Extra,Tahoma,12,Bold"}));

    std::vector<QString> identifiers;
    for (const FontKey& key : fonts.Keys) {
        QStringList lines;
        QString identifier, problem;
        // ConvertFont fills the array's lines and its identifier, or says in problem why it
        // failed.
        ASSERT_TRUE(ConvertFont(g, key, lines, identifier, problem)) << problem.toStdString();
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("const unsigned short ") + identifier + u'['))
            << lines.first().toStdString();
        EXPECT_EQ(lines.last(), QStringLiteral("};"));
        identifiers.push_back(identifier);
    }
    EXPECT_TRUE(identifiers[0].startsWith(QStringLiteral("Tahoma"))) << identifiers[0].toStdString();
    EXPECT_TRUE(identifiers[0].endsWith(QStringLiteral("_Bold")));
    EXPECT_NE(identifiers[0], identifiers[1]) << "12 and 120 points are two arrays";
    EXPECT_TRUE(identifiers[1].endsWith(QStringLiteral("_Bold")));
    EXPECT_EQ(identifiers[2].toStdString(), "Tahoma10x11_Regular");
    // Conversion replaces each usage entry's key with the array identifier of that key.
    EXPECT_EQ(g.FontUsageList,
              (QStringList{"Label1," + identifiers[2], "Button1," + identifiers[0], "Bar1," + identifiers[1],
                           "Label2," + identifiers[2], "Extra," + identifiers[0]}));
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
}

// A picture file named exactly like the 7-point regular Tahoma array is collected first. The font
// array therefore takes the next numbered name, and both the usage list and the declaration use
// it.
TEST(ResourceNamesTest, FontArraysNeverTakeAPicturesName)
{
    ResourceProject p;
    TMyScreen& screen = p.AddScreen();
    p.AddImage(screen, QStringLiteral("Image1"), QStringLiteral("C:\\pics\\Tahoma10x11_Regular"), {"#"});
    p.AddCaptioned(screen, QStringLiteral("Label1"), QStringLiteral("Tahoma"), 7);
    GeneratorState& g = p.Prepare();
    CollectProjectImages(g);
    const ProjectFonts fonts = CollectProjectFonts(g);
    QStringList lines;
    QString identifier, problem;
    ASSERT_TRUE(ConvertFont(g, fonts.Keys.front(), lines, identifier, problem));
    EXPECT_EQ(identifier, QStringLiteral("Tahoma10x11_Regular_1"));
    EXPECT_EQ(g.FontUsageList, QStringList{"Label1,Tahoma10x11_Regular_1"});
    EXPECT_TRUE(lines.first().contains(QStringLiteral(" Tahoma10x11_Regular_1[")));
    // Still the designer's default font: recognised by its key.
    EXPECT_EQ(MapDefaultFontName(g, identifier), QStringLiteral("Glcd_defaultFont"));
}

// In Basic, a face with a blank gives an identifier with an underscore in its place, ending in the
// style words and accepted by IsResourceIdentifier, declared as a byte array.
TEST(ResourceNamesTest, AFaceNameWithBlanksGivesAnIdentifier)
{
    ResourceProject p(LanguageBasic);
    p.AddCaptioned(p.Screen(), QStringLiteral("Label1"), QStringLiteral("DejaVu Sans"), 8, fsBold | fsItalic, 48, 57);
    GeneratorState& g = p.Prepare();
    const ProjectFonts fonts = CollectProjectFonts(g);
    QStringList lines;
    QString identifier, problem;
    ASSERT_TRUE(ConvertFont(g, fonts.Keys.front(), lines, identifier, problem)) << problem.toStdString();
    EXPECT_TRUE(identifier.startsWith(QStringLiteral("DejaVu_Sans"))) << identifier.toStdString();
    EXPECT_TRUE(identifier.endsWith(QStringLiteral("_BoldItalic")));
    EXPECT_TRUE(IsResourceIdentifier(identifier));
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("const ") + identifier + QStringLiteral(" as byte[")))
        << lines.first().toStdString();
}

// The library's font replaces the array only for the 7-point regular Tahoma identifier, with
// resources inside the program and a known controller. The SPI KS0108 shares Glcd_defaultFont,
// while the SPI T6963C has its own name. An unknown controller, external resources, another style
// or other letter case keep the identifier.
TEST(ResourceNamesTest, DefaultFontMapsToTheLibraryFont)
{
    struct Case {
        const char* controller;
        bool internal;
        const char* identifier;
        const char* expected;
    };
    const Case cases[] = {
        {"KS0108", true, "Tahoma10x11_Regular", "Glcd_defaultFont"},
        {"SPI_Glcd_KS0108", true, "Tahoma10x11_Regular", "Glcd_defaultFont"},
        {"T6963C", true, "Tahoma10x11_Regular", "T6963C_defaultFont"},
        {"SPI_T6963C_RA6963", true, "Tahoma10x11_Regular", "SPI_T6963C_defaultFont"},
        {"S1D13700", true, "Tahoma10x11_Regular", "S1D13700_defaultFont"},
        {"Unknown", true, "Tahoma10x11_Regular", "Tahoma10x11_Regular"},
        {"KS0108", false, "Tahoma10x11_Regular", "Tahoma10x11_Regular"},
        {"KS0108", true, "Tahoma10x11_Bold", "Tahoma10x11_Bold"},
        {"KS0108", true, "tahoma10x11_regular", "tahoma10x11_regular"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        ResourceProject p(LanguageC, QString::fromLatin1(c.controller));
        p.target.Resources.External = !c.internal;
        GeneratorState& g = p.Prepare();
        EXPECT_EQ(MapDefaultFontName(g, QString::fromLatin1(c.identifier)).toStdString(), c.expected);
    }

    // By its key: Tahoma at 7 points (14 at grid 2), regular, whatever the importer calls it.
    FontCharRange font{QStringLiteral("TAHOMA"), 14, 0, 48, 57};
    // The face compares without case. 14 is 7 points only at grid 2, so the same range fails at
    // grid 1.
    EXPECT_TRUE(IsDesignerDefaultFont(font, 2));
    EXPECT_FALSE(IsDesignerDefaultFont(font, 1));
    font.Size = 7;
    EXPECT_TRUE(IsDesignerDefaultFont(font, 1));
    font.Style = fsBold;
    EXPECT_FALSE(IsDesignerDefaultFont(font, 1));
    font = {QStringLiteral("Verdana"), 7, 0, 32, 127};
    EXPECT_FALSE(IsDesignerDefaultFont(font, 1));
}

} // namespace
} // namespace pw
