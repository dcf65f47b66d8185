/*
 * Checks how text is broken into lines, sized and placed in a box. Most tests call
 * TextLayout::Build directly with a font, a style and a box, then read back lines, runs and the
 * chosen size; the last two go through a Label, which finds its font by path. Box widths that
 * decide a break are measured with the same font, so the expected breaks do not depend on which
 * fallback font is loaded.
 */
#include "engine/ui/TextLayout.h"

#include "UiTestWorld.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/SceneDrawer.h"

namespace eng {
namespace {

class TextLayoutTest : public testing::UiTest {
protected:
    std::shared_ptr<Font> font_ = FontStore::Instance().Get(FontStore::kSystemFallback);
};

TEST_F(TextLayoutTest, WrapsAtWordsWithinTheWidth) {
    ASSERT_TRUE(font_);
    TextStyle style;
    style.size = 40.0f;
    // Five units more than the first three words need, so "opens" has to move to the second line.
    const float width = font_->Width("Revealing a cell", 40.0f) + 5.0f;
    const TextLayout layout = TextLayout::Build(font_.get(), "Revealing a cell opens the fog", style, {width, 1000});
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(TextLayout::LineText(layout.lines[0]), "Revealing a cell");
    EXPECT_EQ(TextLayout::LineText(layout.lines[1]), "opens the fog");
    EXPECT_LE(layout.lines[0].width, width);
    EXPECT_GT(layout.lines[1].top, layout.lines[0].top);

    style.wrap = false;
    EXPECT_EQ(TextLayout::Build(font_.get(), "Revealing a cell opens the fog", style, {width, 1000}).lines.size(), 1u);
}

TEST_F(TextLayoutTest, WordLongerThanTheBoxIsCutNotLost) {
    TextStyle style;
    style.size = 40.0f;
    // Room for three letters and one unit more, so eight letters are cut 3 + 3 + 2, the three
    // lines expected below.
    const float width = font_->Width("WWW", 40.0f) + 1.0f;
    const TextLayout layout = TextLayout::Build(font_.get(), "WWWWWWWW", style, {width, 1000});
    ASSERT_EQ(layout.lines.size(), 3u);
    // Joining the lines shows that no letter is dropped or doubled where the word is cut.
    std::string joined;
    for (const auto& l : layout.lines) {
        EXPECT_LE(l.width, width);
        joined += TextLayout::LineText(l);
    }
    EXPECT_EQ(joined, "WWWWWWWW");
}

TEST_F(TextLayoutTest, BreaksAlignmentAndSizeTags) {
    TextStyle style;
    style.size = 40.0f;
    style.horizontal = HorizontalAlign::Right;
    style.vertical = VerticalAlign::Bottom;
    // The string holds a backslash and an n, two characters, rather than a real newline, and the
    // layout must still break there. The tag's 200% of size 40 gives the 80 checked below.
    const TextLayout layout = TextLayout::Build(font_.get(), "Cooldown\\n<size=200%>2</size> turns", style, {800, 600});
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(TextLayout::LineText(layout.lines[0]), "Cooldown");
    const auto& second = layout.lines[1];
    // The closing tag starts a new run: "2" at the larger size, then " turns".
    ASSERT_EQ(second.runs.size(), 2u);
    EXPECT_FLOAT_EQ(second.runs[0].size, 80.0f);
    EXPECT_GT(second.height, layout.lines[0].height * 1.5f) << "a bigger run makes its line taller";
    EXPECT_NEAR(second.runs.back().x + second.runs.back().width, 800.0f, 0.5f) << "right aligned";
    EXPECT_NEAR(second.top + second.height, 600.0f, 0.5f) << "bottom aligned";

    style.horizontal = HorizontalAlign::Center;
    const TextLayout centred = TextLayout::Build(font_.get(), "Depth 3", style, {800, 600});
    // Equal margins mean x = (800 - width) / 2, which is the same as 2x + width = 800.
    EXPECT_NEAR(centred.lines[0].runs[0].x * 2.0f + centred.lines[0].width, 800.0f, 0.5f);
}

TEST_F(TextLayoutTest, AutoSizePicksTheLargestSizeThatFits) {
    TextStyle style;
    style.autoSize = true;
    style.minSize = 20.0f;
    style.maxSize = 120.0f;
    const Vec2 box{500, 120};
    const std::string text = "The Haunted House";
    const TextLayout fitted = TextLayout::Build(font_.get(), text, style, box);
    EXPECT_TRUE(fitted.fits);
    EXPECT_GT(fitted.fontSize, 20.0f);
    EXPECT_LT(fitted.fontSize, 120.0f);
    style.autoSize = false;
    // Together with the fitted result above, this pins the chosen size to within one unit of the
    // largest that fits.
    style.size = fitted.fontSize + 1.0f;
    EXPECT_FALSE(TextLayout::Build(font_.get(), text, style, box).fits) << "one size up no longer fits";

    // Nothing fits: the minimum is used, overflowing.
    style.autoSize = true;
    const TextLayout tooLong = TextLayout::Build(font_.get(), std::string(200, 'x'), style, {100, 30});
    EXPECT_FLOAT_EQ(tooLong.fontSize, 20.0f);
    EXPECT_FALSE(tooLong.fits);

    // A short text reaches the maximum.
    EXPECT_FLOAT_EQ(TextLayout::Build(font_.get(), "1", style, {1000, 1000}).fontSize, 120.0f);
}

TEST_F(TextLayoutTest, LabelWithMissingFontLogsAndFallsBack) {
    // The capture has to exist before the bad path is set, or an error logged at that moment would
    // be missed.
    LogCapture log;
    auto* label = Root().AddChild<Label>("Label", "Hello");
    label->SetFontPath("fonts/NoSuchFont.ttf");
    ASSERT_NE(label->GetFont(), nullptr) << "the default font stands in";
    EXPECT_TRUE(log.Contains("NoSuchFont", LogLevel::Error));
    EXPECT_FALSE(label->Layout().lines.empty());
}

TEST_F(TextLayoutTest, LabelWithNoUsableFontDrawsNothingAndDoesNotCrash) {
    LogCapture log;
    // The default font must fail as well, otherwise it would stand in for the label's own font as
    // in the test above.
    FontStore::Instance().SetDefaultFont("/nonexistent/default.ttf");
    auto* label = Root().AddChild<Label>("Label", "Hello");
    label->SetFontPath("/nonexistent/other.ttf");
    EXPECT_EQ(label->GetFont(), nullptr);
    EXPECT_TRUE(label->Layout().lines.empty());
    platform_.BeginFrame(Color::Black());
    SceneDrawer::DrawScene(platform_.GetRenderer());
    platform_.EndFrame();
    // The font store is shared by the whole process, so the broken default must not stay behind
    // for the tests that follow.
    FontStore::Instance().SetDefaultFont("");
    FontStore::Instance().Clear();
    EXPECT_TRUE(log.Contains("other.ttf", LogLevel::Error));
}

}  // namespace
}  // namespace eng
