/*
 * Checks the label pool of FloatingFeedback and the animation of a single label. SetTextAndFloatUp
 * picks the next label in turn, places it and starts its animation, which then moves only as the
 * manual clock advances. A label grows in place first, then rises and shrinks, and a new request
 * on a busy label replaces the old flight.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PresentationFixture.h"
#include "engine/core/Log.h"
#include "ui/FloatingFeedback.h"

using eng::Vec2;

namespace {

// Gives the pool index of the active label with this text, or -1 if there is none. Hidden labels
// are passed over, so text left from an earlier use does not count.
int ShownIndex(const FloatingFeedback& feedback, const std::string& text) {
    const auto& labels = feedback.Labels();
    for (size_t i = 0; i < labels.size(); ++i) {
        if (labels[i]->ActiveSelf() && labels[i]->Label()->Text() == text) return static_cast<int>(i);
    }
    return -1;
}

TEST_F(PresentationTest, PoolStartsHiddenAndServesEntriesRoundRobinStartingAtOne) {
    auto* feedback = Root().AddChild<FloatingFeedback>("Feedback", 3);
    ASSERT_EQ(feedback->Labels().size(), 3u);
    for (FloatingLabel* label : feedback->Labels()) EXPECT_FALSE(label->ActiveSelf());

    std::vector<int> used;
    for (int i = 0; i < 4; ++i) {
        std::string text = "+";
        text += std::to_string(10 + i);
        feedback->SetTextAndFloatUp({500.0f, 800.0f}, text);
        used.push_back(ShownIndex(*feedback, text));
    }
    // The index moves on before a label is taken, so a pool of three serves 1, 2, 0 and then 1
    // again. The fourth text replaces "+10" on label 1.
    EXPECT_EQ(used, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(feedback->Labels().size(), 3u);  // reused, never grown
}

TEST_F(PresentationTest, LabelGrowsAtThePositionThenRisesWhileShrinking) {
    auto* feedback = Root().AddChild<FloatingFeedback>("Feedback", 2);
    EXPECT_FLOAT_EQ(feedback->ScaleUpSpeed(), 0.3f);
    EXPECT_FLOAT_EQ(feedback->YDistance(), 0.01f);
    const Vec2 where{300.0f, 1000.0f};
    feedback->SetTextAndFloatUp(where, "+15");
    FloatingLabel* label = feedback->Labels()[1];

    EXPECT_FLOAT_EQ(label->Rect().localScale.x, 0.0f);
    EXPECT_NEAR(label->CanvasPivot().x, where.x, 0.01f);
    EXPECT_NEAR(label->CanvasPivot().y, where.y, 0.01f);

    // Frame by frame: it grows in place to full size, and only then rises and shrinks.
    float peak = 0.0f, peakTime = 0.0f, yAtPeak = 0.0f;
    // Forty frames reach 0.4 s, past the expected peak at 0.3 s. The strict comparison keeps the
    // first frame with the largest scale, so yAtPeak shows whether the label had already begun to
    // rise.
    for (int frame = 1; frame <= 40; ++frame) {
        Advance(0.01f);
        const float scale = label->Rect().localScale.x;
        if (scale > peak) {
            peak = scale;
            peakTime = 0.01f * static_cast<float>(frame);
            yAtPeak = label->CanvasPivot().y;
        }
    }
    EXPECT_NEAR(peak, 1.0f, 0.001f);
    EXPECT_NEAR(peakTime, 0.3f, 0.015f);
    EXPECT_NEAR(yAtPeak, where.y, 0.01f);

    Advance(0.3f);  // risen by 1 % of the canvas height and shrunk away
    EXPECT_NEAR(label->Rect().localScale.x, 0.0f, 0.001f);
    // Canvas y falls as the label goes up, hence the subtraction.
    EXPECT_NEAR(label->CanvasPivot().y, where.y - 0.01f * FloatingLabel::kCanvasHeight, 0.01f);
    EXPECT_NEAR(label->CanvasPivot().x, where.x, 0.01f);
}

TEST_F(PresentationTest, ReusingALabelMidFlightStartsItOverFromTheNewPosition) {
    auto* feedback = Root().AddChild<FloatingFeedback>("Feedback", 1);
    feedback->SetTextAndFloatUp({200.0f, 900.0f}, "+1");
    Advance(0.45f);  // rising
    // At 0.45 s the first flight has finished growing and is on its way up. If it kept running, it
    // would pull the label away from the new position.
    feedback->SetTextAndFloatUp({700.0f, 400.0f}, "+2");
    FloatingLabel* label = feedback->Labels()[0];
    Advance(1.0f);
    EXPECT_EQ(label->Label()->Text(), "+2");
    EXPECT_NEAR(label->CanvasPivot().x, 700.0f, 0.01f);
    // The rise is 0.01 of a canvas 1920 high, which is 19.2.
    EXPECT_NEAR(label->CanvasPivot().y, 400.0f - 19.2f, 0.01f);
}

TEST_F(PresentationTest, EmptyPoolWarnsInsteadOfDividingByZero) {
    auto* feedback = Root().AddChild<FloatingFeedback>("Feedback", 0);
    // Captured only after the empty pool is built, so the warning must come from the request
    // itself.
    eng::LogCapture log;
    feedback->SetTextAndFloatUp({0.0f, 0.0f}, "+5");
    EXPECT_TRUE(log.Contains("no labels", eng::LogLevel::Warning));
}

}  // namespace
