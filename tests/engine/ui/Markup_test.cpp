/*
 * Checks how marked-up text is split into spans carrying a colour, a scale and a line-break flag.
 * A table of inputs runs through one parameterised test that compares the whole span list, so a
 * wrong split fails as much as a wrong style. Malformed or unknown tags are expected back as plain
 * text rather than as errors. A separate test covers the variant that returns only the text.
 */
#include "engine/ui/Markup.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
// Alpha 80 in hex is 128 of 255; written as the quotient, because 0.5 would be a slightly
// different value.
constexpr Color kGreenHalf{0.0f, 1.0f, 0.0f, 128.0f / 255.0f};

// No colour means that no colour tag is open, which differs from an explicit white.
MarkupSpan Text(std::string text, std::optional<Color> color = std::nullopt, float scale = 1.0f) {
    return MarkupSpan{std::move(text), color, scale, false};
}
// A break has empty text but keeps the scale in force, so an empty line can still have the right
// height.
MarkupSpan Break(float scale = 1.0f) {
    return MarkupSpan{"", std::nullopt, scale, true};
}

struct Case {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits only.
    const char* name;
    std::string input;
    std::vector<MarkupSpan> expected;
};

class MarkupParse : public ::testing::TestWithParam<Case> {};

TEST_P(MarkupParse, Spans) {
    const Case& c = GetParam();
    EXPECT_EQ(Markup::Parse(c.input), c.expected) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MarkupParse,
    ::testing::Values(
        Case{"plain", "Depth 3", {Text("Depth 3")}},
        Case{"empty", "", {}},
        Case{"colour", "a<color=#ff0000>b</color>c", {Text("a"), Text("b", kRed), Text("c")}},
        Case{"colourWithAlphaUpperCase", "<color=#00FF0080>x</color>", {Text("x", kGreenHalf)}},
        Case{"quotedValue", "<color=\"#ff0000\">x</color>", {Text("x", kRed)}},
        Case{"size", "<size=150%>Big</size> small", {Text("Big", std::nullopt, 1.5f), Text(" small")}},
        Case{"nestedInnermostWins",
             "<color=#ff0000>r<size=50%>s<color=#00ff0080>g</color>s</size>r</color>",
             {Text("r", kRed), Text("s", kRed, 0.5f), Text("g", kGreenHalf, 0.5f), Text("s", kRed, 0.5f),
              Text("r", kRed)}},
        Case{"newline", "one\ntwo", {Text("one"), Break(), Text("two")}},
        Case{"escapedNewlineFromTables", "Cooldown\\n2 turns", {Text("Cooldown"), Break(), Text("2 turns")}},
        Case{"breakKeepsSize", "<size=200%>\n</size>", {Break(2.0f)}},
        Case{"unknownTagIsText", "<b>bold</b>", {Text("<b>bold</b>")}},
        Case{"badHexIsText", "<color=#ff00>x</color>", {Text("<color=#ff00>x")}},
        Case{"namedColourIsText", "<color=red>x", {Text("<color=red>x")}},
        Case{"badPercentIsText", "<size=-5%>x<size=1e3%>", {Text("<size=-5%>x<size=1e3%>")}},
        Case{"unterminatedIsText", "5 <color=#ff0000 coins", {Text("5 <color=#ff0000 coins")}},
        Case{"lessThanBeforeTag", "a < b <color=#ff0000>c", {Text("a < b "), Text("c", kRed)}},
        Case{"unmatchedCloserDropped", "x</color>y</size>", {Text("xy")}},
        Case{"unclosedRunsToEnd", "<color=#ff0000>rest", {Text("rest", kRed)}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Markup, PlainTextDropsTagsKeepsBreaksAndUnknownTags) {
    // The doubled backslash puts a backslash and an n into the input, which come out as one real
    // newline.
    EXPECT_EQ(Markup::PlainText("<color=#5758b4>Saved</color> <b>ok</b>\\n<size=80%>2</size>"),
              "Saved <b>ok</b>\n2");
}

}  // namespace
}  // namespace eng
