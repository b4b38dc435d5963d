/*
 * Checks that BoolFromText takes true or false words in any letter case with blanks around them,
 * and whole integers with nonzero meaning true; anything else gives no value. BoolToText writes
 * capitalised words.
 */
#include "platform/BoolText.h"
#include <gtest/gtest.h>

using namespace pw;

TEST(BoolText, ReadsWordsAndIntegersAndRejectsTheRest)
{
    struct Case {
        const char* text;
        std::optional<bool> expected;
    };
    const Case cases[] = {
        {"True", true}, {"false", false}, {"TRUE", true},     {" False ", false},    {"0", false},
        {"1", true},    {"-3", true},     {"", std::nullopt}, {"yes", std::nullopt}, {"1.5", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoolFromText(QString::fromLatin1(c.text)), c.expected) << c.text;
    EXPECT_EQ(BoolToText(true), "True");
    EXPECT_EQ(BoolToText(false), "False");
}
