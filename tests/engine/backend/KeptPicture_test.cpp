// The software renderer keeps one picture of a screen's still layers and repaints
// only what moves over it; the pixels must be exactly those of a whole repaint.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/LiveAreas.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/Texture.h"

namespace eng {
namespace {

TEST(LiveAreasTest, OverlapsJoinFromTheEarlierStartAndCoverageCountsOnlyEarlyEnoughAreas) {
    struct Case {
        const char* what;
        std::vector<LiveAreas::Area> added;
        PixelBox probe;
        uint32_t limit;
        int64_t uncovered;
        size_t areas;
    };
    const Case cases[] = {
        {"nothing live", {}, {0, 0, 10, 10}, 5, 100, 0},
        {"live from early enough", {{{0, 0, 10, 10}, 3}}, {2, 2, 8, 8}, 5, 0, 1},
        {"live only from a later draw", {{{0, 0, 10, 10}, 7}}, {2, 2, 8, 8}, 5, 36, 1},
        {"half covered", {{{0, 0, 5, 10}, 1}}, {0, 0, 10, 10}, 5, 50, 1},
        {"apart areas stay apart", {{{0, 0, 4, 4}, 1}, {{6, 6, 10, 10}, 2}}, {0, 0, 10, 10}, 5, 68, 2},
        {"nearly the same box: joined, earlier start wins", {{{0, 0, 10, 10}, 9}, {{1, 1, 10, 10}, 2}}, {0, 0, 10, 10}, 5, 0, 1},
        {"crossing boxes: cut, the earlier keeps its part", {{{0, 0, 6, 6}, 9}, {{4, 4, 10, 10}, 2}}, {0, 0, 10, 10}, 5, 64, 3},
        {"an empty box adds nothing", {{{3, 3, 3, 9}, 0}}, {0, 0, 10, 10}, 5, 100, 0},
    };
    for (const Case& c : cases) {
        LiveAreas live;
        for (const auto& a : c.added) live.Add(a.box, a.from);
        EXPECT_EQ(live.Uncovered(c.probe, c.limit), c.uncovered) << c.what;
        EXPECT_EQ(live.Size(), c.areas) << c.what;
    }

    LiveAreas live;
    live.Add({0, 0, 10, 10}, 8);
    // Not all of it live from draw 4 or earlier: the whole box goes live from the start.
    EXPECT_EQ(live.LiveFromStart({5, 5, 20, 20}, 4), 225);
    EXPECT_EQ(live.Uncovered({5, 5, 20, 20}, 0), 0);
    EXPECT_EQ(live.Uncovered({0, 0, 10, 10}, 8), 0);
    EXPECT_EQ(live.Uncovered({0, 0, 10, 10}, 7), 75);
    EXPECT_EQ(live.LiveFromStart({6, 6, 9, 9}, 0), 0);
}

TEST(PixelBoxTest, SubtractLeavesDisjointPiecesOfTheRest) {
    struct Case {
        PixelBox a, b;
        size_t pieces;
        int64_t area;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {20, 20, 30, 30}, 1, 100},  // apart
        {{0, 0, 10, 10}, {-5, -5, 15, 15}, 0, 0},    // covered
        {{0, 0, 10, 10}, {3, 3, 7, 7}, 4, 84},       // a hole
        {{0, 0, 10, 10}, {5, -1, 11, 11}, 1, 50},    // the right half
        {{0, 0, 10, 10}, {-1, 8, 11, 11}, 1, 80},    // a band at the bottom
    };
    for (const Case& c : cases) {
        std::vector<PixelBox> out;
        PixelBox::Subtract(c.a, c.b, out);
        EXPECT_EQ(out.size(), c.pieces);
        int64_t area = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            area += out[i].Area();
            EXPECT_TRUE(PixelBox::Intersect(out[i], c.b).Empty());
            for (size_t j = i + 1; j < out.size(); ++j) EXPECT_TRUE(PixelBox::Intersect(out[i], out[j]).Empty());
        }
        EXPECT_EQ(area, c.area);
    }
}

std::shared_ptr<Texture> Disc(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4u);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4u];
            const float dx = static_cast<float>(x) - size / 2.0f, dy = static_cast<float>(y) - size / 2.0f;
            const bool inside = dx * dx + dy * dy < size * size / 4.0f;
            p[0] = static_cast<uint8_t>(40 + x);
            p[1] = static_cast<uint8_t>(200 - y);
            p[2] = 120;
            p[3] = inside ? 255 : 0;
        }
    return std::make_shared<Texture>(size, size, std::move(px), "disc");
}

// A floor in small: an opaque backdrop, forty translucent cell backings, a picture
// that breathes in one cell, a full-screen light picture over it all and two
// translucent bars on top.
class KeptPictureTest : public ::testing::Test {
protected:
    void DrawFloor(int frame, bool breathing) {
        platform_.BeginFrame(Color{0.1f, 0.05f, 0.1f, 1.0f});
        Renderer& r = platform_.GetRenderer();
        r.DrawTexture(*backdrop_, Rect{0, 0, Renderer::kCanvasWidth, Renderer::kCanvasHeight});
        for (int i = 0; i < 40; ++i) {
            const float x = 40.0f + static_cast<float>(i % 5) * 200.0f, y = 260.0f + static_cast<float>(i / 5) * 190.0f;
            r.FillRect(Rect{x, y, 180.0f, 170.0f}, Color{0.03f, 0.02f, 0.04f, 0.45f});
        }
        const float s = breathing ? 0.9f + 0.1f * std::fabs(std::sin(static_cast<float>(frame) * 0.1f)) : 1.0f;
        const float size = 170.0f * s;
        r.DrawTexture(*disc_, Rect{440.0f + (180.0f - size) / 2, 830.0f + (170.0f - size) / 2, size, size});
        r.DrawTexture(*light_, Rect{0, 0, Renderer::kCanvasWidth, Renderer::kCanvasHeight});
        r.FillRect(Rect{0, 0, Renderer::kCanvasWidth, 200.0f}, Color{0.04f, 0.025f, 0.05f, 0.78f});
        r.FillRect(Rect{0, 1720.0f, Renderer::kCanvasWidth, 200.0f}, Color{0.04f, 0.025f, 0.05f, 0.78f});
        platform_.EndFrame();
    }

    HeadlessPlatform platform_;
    std::shared_ptr<Texture> backdrop_ = Texture::Solid(64, 64, 0x2a1830ff, "backdrop");
    std::shared_ptr<Texture> disc_ = Disc(96);
    std::shared_ptr<Texture> light_ = Texture::Solid(32, 32, 0x0a060c60, "light");
};

TEST_F(KeptPictureTest, OnlyWhatMovesIsDrawnOverTheKeptPictureAndThePixelsMatchAWholeRepaint) {
    SdlRenderer* renderer = platform_.Backend();
    ASSERT_NE(renderer, nullptr);
    int changed = 0, overKept = 0, justWhatMoves = 0, kept = 0, mismatched = 0;
    for (int frame = 0; frame < 150; ++frame) {
        DrawFloor(frame, true);
        const SdlRenderer::FlushReport report = renderer->LastFlush();
        if (report.kept) ++kept;
        if (frame > 30 && report.changed) ++changed;
        if (report.underKept) {
            ++overKept;
            // The breathing picture and the light over it; the backdrop, the
            // backings and the bars come from the kept picture. Where the picture
            // grows past where it was seen moving, its cell is drawn from scratch.
            EXPECT_LE(report.draws, 4) << "frame " << frame;
            if (report.draws <= 2) ++justWhatMoves;
        }
        const std::vector<uint32_t> left = platform_.ReadPixels();
        renderer->RepaintShown();
        if (platform_.ReadPixels() != left) ++mismatched;
    }
    EXPECT_EQ(mismatched, 0);
    EXPECT_GE(kept, 1);
    EXPECT_GE(overKept, changed * 9 / 10);
    EXPECT_GE(justWhatMoves, overKept * 8 / 10);

    // The picture stops: nothing is drawn at all, kept picture or not.
    DrawFloor(0, false);
    DrawFloor(0, false);
    EXPECT_FALSE(renderer->LastFlush().changed);

    // Without partial repaints no picture is kept and every frame is drawn whole.
    renderer->SetPartialRedraw(false);
    for (int frame = 0; frame < 40; ++frame) {
        DrawFloor(frame, true);
        EXPECT_FALSE(renderer->LastFlush().underKept);
        EXPECT_TRUE(renderer->LastFlush().full);
    }
}

TEST_F(KeptPictureTest, ATintFadingFrameByFrameGivesEveryFrameThePixelsOfAFreshDraw) {
    // Each platform draws its own copy of the picture (a picture drawn by another
    // renderer is uploaded afresh, which would forget what it was drawn with).
    const std::shared_ptr<Texture> same = Disc(96);
    auto draw = [](HeadlessPlatform& platform, const Texture& picture, Color tint, float size) {
        platform.BeginFrame(Color{0.1f, 0.05f, 0.1f, 1.0f});
        platform.GetRenderer().DrawTexture(picture, Rect{300, 700, size, size}, tint);
        platform.EndFrame();
        return platform.ReadPixels();
    };
    for (int i = 0; i < 5; ++i) draw(platform_, *disc_, Color::White(), 330.0f);
    // A hit's flash: red fading back to white, the first frames squashed, then
    // at rest. Each frame must look as if that tint had been drawn alone.
    for (int i = 0; i < 14; ++i) {
        const float g = 0.5f + 0.035f * static_cast<float>(i);
        const Color tint{1.0f, g, g, 1.0f};
        const float size = i < 4 ? 310.0f + 5.0f * static_cast<float>(i) : 330.0f;
        const std::vector<uint32_t> shown = draw(platform_, *disc_, tint, size);
        HeadlessPlatform fresh;
        EXPECT_EQ(shown, draw(fresh, *same, tint, size)) << "frame " << i << " of the fade";
    }
}

TEST_F(KeptPictureTest, AOneColourGlowWhoseTintComesBackToWhiteKeepsItsColoursForTheNextTint) {
    // One colour throughout, only its alpha varying: the kind of picture the
    // resample reads through its one-colour shortcut when drawn untinted.
    auto glow = [] {
        const int size = 64;
        std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4u);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                uint8_t* p = &px[(static_cast<size_t>(y) * size + static_cast<size_t>(x)) * 4u];
                p[0] = 230;
                p[1] = 180;
                p[2] = 90;
                p[3] = static_cast<uint8_t>((x * 4 + y * 3) % 256);
            }
        return std::make_shared<Texture>(size, size, std::move(px), "glow");
    };
    const std::shared_ptr<Texture> shown = glow(), same = glow();
    auto draw = [](HeadlessPlatform& platform, const Texture& picture, Color tint) {
        platform.BeginFrame(Color{0.1f, 0.05f, 0.1f, 1.0f});
        platform.GetRenderer().DrawTexture(picture, Rect{300, 700, 150, 150}, tint);
        platform.EndFrame();
        return platform.ReadPixels();
    };
    // Tints that change frame after frame, white among them: the picture kept for
    // the next tints may be made on a white frame.
    const Color tints[] = {Color{1.0f, 0.5f, 0.5f, 1.0f}, Color{1.0f, 0.7f, 0.6f, 1.0f}, Color::White(),
                           Color{0.6f, 0.6f, 1.0f, 0.8f}, Color::White(), Color{1.0f, 0.8f, 0.8f, 1.0f}};
    int frame = 0;
    for (const Color& tint : tints) {
        const std::vector<uint32_t> seen = draw(platform_, *shown, tint);
        HeadlessPlatform fresh;
        EXPECT_EQ(seen, draw(fresh, *same, tint)) << "frame " << frame;
        ++frame;
    }
}

}  // namespace
}  // namespace eng
