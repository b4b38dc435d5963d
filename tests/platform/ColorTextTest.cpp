/*
 * Checks the conversions between TColor and text and between TColor and QColor. ColorToString
 * writes a known colour by its name and any other value as '$' followed by eight uppercase hex
 * digits, and StringToColor must read every written form back. StringToColor also accepts names in
 * any case, '$' or 0x hex, and signed decimal within 32 bits; on failure it leaves its output
 * untouched.
 */
#include "platform/ColorText.h"

#include <gtest/gtest.h>

using namespace pw;

TEST(ColorText, WritesNamesElseEightHexDigits)
{
    struct Case {
        TColor color;
        const char* text;
    };
    const Case cases[] = {
        {clBlack, "clBlack"},
        {clRed, "clRed"},
        {clWhite, "clWhite"},
        {clMoneyGreen, "clMoneyGreen"},
        {clNone, "clNone"},
        {clDefault, "clDefault"},
        {static_cast<TColor>(0xFF00000Fu), "clBtnFace"},
        {clScrollBar, "clScrollBar"},
        {clMenuBar, "clMenuBar"},
        {cl3DDkShadow, "cl3DDkShadow"},
        {clHotLight, "clHotLight"},
        {0x00C08000, "$00C08000"},
        {0x00000123, "$00000123"},
        {0x00abcdef, "$00ABCDEF"},
        {SystemColor(25), "$FF000019"},
        {-1, "$FFFFFFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorToString(c.color), QString(c.text)) << c.text;
        // Seeding the output with an unrelated value shows that StringToColor really stored the
        // colour rather than leaving a matching value behind.
        TColor back = 0x12345;
        ASSERT_TRUE(StringToColor(ColorToString(c.color), &back)) << c.text;
        EXPECT_EQ(back, c.color) << c.text;
    }
}

TEST(ColorText, ReadsNamesHexAndDecimal)
{
    struct Case {
        const char* text;
        std::optional<TColor> color;
    };
    const Case cases[] = {
        {"clbtnface", clBtnFace},
        {"CLRED", clRed},
        {" clSkyBlue ", clSkyBlue},
        {"$00C08000", 0x00C08000},
        {"$c08000", 0x00C08000},
        {"0x00c08000", 0x00C08000},
        {"0XFF", 0xFF},
        {"$FF00000F", clBtnFace},
        {"$FFFFFFFF", -1},
        {"255", 255},
        {"-16777201", clBtnFace},
        {"-1", -1},
        {"+7", 7},
        {"2147483647", 2147483647},
        {"-2147483648", static_cast<TColor>(0x80000000u)},
        {"", std::nullopt},
        {"clRedd", std::nullopt},
        {"Red", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"12abc", std::nullopt},
        {"$1FFFFFFFF", std::nullopt},
        {"2147483648", std::nullopt},
        {"1.5", std::nullopt},
        {"$G0", std::nullopt},
        {"- 5", std::nullopt},
    };
    for (const Case& c : cases) {
        // The sentinel must survive every rejected text, which shows that a failed parse writes
        // nothing.
        TColor color = 0x5A5A5A;
        EXPECT_EQ(StringToColor(c.text, &color), c.color.has_value()) << c.text;
        EXPECT_EQ(color, c.color.value_or(0x5A5A5A)) << c.text;
    }
}

TEST(ColorText, ConvertsToAndFromQColor)
{
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    // The low byte of a TColor is red, so 0x00C08000 has red 0x00, green 0x80 and blue 0xC0, which
    // is (0, 128, 192).
    EXPECT_EQ(ToQColor(0x00C08000), QColor(0, 128, 192));
    EXPECT_EQ(ToQColor(clBtnFace), QColor(240, 240, 240));
    EXPECT_EQ(ToQColor(clWindow), QColor(255, 255, 255));
    EXPECT_EQ(ToQColor(clDefault), ToQColor(clWindow));
    EXPECT_EQ(ToQColor(clNone).alpha(), 0);

    EXPECT_EQ(FromQColor(QColor(0, 128, 192)), 0x00C08000);
    EXPECT_EQ(FromQColor(QColor(255, 0, 0)), clRed);
    EXPECT_EQ(FromQColor(ToQColor(clNone)), clNone);
    // An invalid QColor maps to clNone, as a fully transparent colour does.
    EXPECT_EQ(FromQColor(QColor()), clNone);
    for (TColor c : {clBlack, clWhite, clTeal, clCream, TColor(0x00123456)})
        EXPECT_EQ(FromQColor(ToQColor(c)), c);
}
