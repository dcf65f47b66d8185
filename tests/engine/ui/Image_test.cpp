/*
 * Checks how images turn into covered area, pixels and tap hits. The tests place widgets under the
 * fixture's root in canvas units, then either pass the tree to a renderer that only sums areas, or
 * draw a whole frame on the platform and read single pixels after EndFrame. The 1080 x 1920 canvas
 * lands on 540 x 960 pixels, so a raw pixel coordinate is half the canvas one.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "UiTestWorld.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/SceneDrawer.h"

namespace eng {
namespace {

// Adds up the canvas area of everything drawn.
class AreaRenderer final : public Renderer {
public:
    // Grows with every draw call and is never reset, so a measurement needs a fresh renderer.
    float area = 0.0f;
    float PixelsPerUnit() const override { return 1.0f; }
    // Takes half the cross product of two edges per index triple. The absolute value makes the
    // winding irrelevant, so clockwise and counter-clockwise fills measure alike. Overlapping
    // triangles would count twice.
    void DrawTriangles(const Texture*, std::span<const Vertex> v, std::span<const int> idx) override {
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            const Vec2 a = v[static_cast<size_t>(idx[i])].position;
            const Vec2 b = v[static_cast<size_t>(idx[i + 1])].position;
            const Vec2 c = v[static_cast<size_t>(idx[i + 2])].position;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
    }
    // Multiplies the x distance from corner 0 to 1 by the y distance from corner 0 to 3, which is
    // right only for upright quads with corners in order around the edge: (100,100), (500,100),
    // (500,300), (100,300) gives 400 x 200 = 80000.
    void DrawQuad(const Texture*, const UvRect&, const std::array<Vec2, 4>& c, Color) override {
        area += std::fabs((c[1].x - c[0].x) * (c[3].y - c[0].y));
    }
    // Clips are ignored, so the sum is what was submitted, not what a mask would leave visible.
    void PushClip(const Rect&) override {}
    void PopClip() override {}
};

using ImageTest = testing::UiTest;

struct FillCase {
    Image::FillMethod method;
    Image::FillOrigin origin;
    bool clockwise;
    float amount;
};

TEST_F(ImageTest, FilledAreaFollowsTheAmount) {
    auto* image = Put<Image>(Root(), "Bar", {100, 100, 400, 200});
    const FillCase cases[] = {
        {Image::FillMethod::Horizontal, Image::FillOrigin::Left, true, 0.3f},
        {Image::FillMethod::Horizontal, Image::FillOrigin::Right, true, 0.75f},
        {Image::FillMethod::Vertical, Image::FillOrigin::Bottom, true, 0.5f},
        {Image::FillMethod::Radial360, Image::FillOrigin::Top, true, 0.125f},
        {Image::FillMethod::Radial360, Image::FillOrigin::Top, true, 0.66f},
        {Image::FillMethod::Radial360, Image::FillOrigin::Left, false, 0.9f},
        {Image::FillMethod::Radial360, Image::FillOrigin::Bottom, true, 0.0f},
        {Image::FillMethod::Horizontal, Image::FillOrigin::Left, true, 1.7f},  // clamped to 1
    };
    for (const FillCase& c : cases) {
        // One image serves the whole table, so method, origin and direction are set anew for each
        // case; otherwise a setting from the previous row would leak into the next.
        image->SetFill(c.method, c.amount);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        AreaRenderer r;
        SceneDrawer::Draw(r, Root());
        // For straight fills the area is proportional: 0.3 of 80000 is 24000, and 1.7 is clamped
        // to the full 80000.
        const float expected = 400.0f * 200.0f * std::clamp(c.amount, 0.0f, 1.0f);
        // The exact float comparison is sound because the same literal stands in the table.
        if (c.method == Image::FillMethod::Radial360 && c.amount == 0.125f) {
            // An eighth of the sweep on a 2:1 rectangle is not an eighth of the area:
            // from the top, 45 degrees reach x = 100 of the 200 to the right edge.
            EXPECT_NEAR(r.area, 100.0f * 100.0f * 0.5f, 1.0f);
        } else if (c.method != Image::FillMethod::Radial360 || c.amount == 0.0f) {
            EXPECT_NEAR(r.area, expected, 1.0f) << static_cast<int>(c.method) << " " << c.amount;
        } else {
            // Other partial sweeps have no simple expected area on this rectangle, so they only
            // have to cover some of it but not the whole.
            EXPECT_GT(r.area, 0.0f);
            EXPECT_LT(r.area, 400.0f * 200.0f);
        }
    }
}

TEST_F(ImageTest, RadialFillDrawsTheRightQuarterOnScreen) {
    // 540 x 960 target: canvas units map to half a pixel.
    auto* back = Put<Image>(Root(), "Back", {0, 0, 1080, 1920});
    back->SetColor(Color::Black());
    // The dial spans x 340..740 and y 760..1160, so its centre is (540, 960) and the probes below
    // sit 100 units off it both ways.
    auto* dial = Put<Image>(Root(), "Dial", {340, 760, 400, 400});
    dial->SetColor(Color::Red());
    dial->SetFill(Image::FillMethod::Radial360, 0.25f);  // from the top, clockwise: the top-right quarter
    platform_.BeginFrame(Color::Black());
    SceneDrawer::DrawScene(platform_.GetRenderer());
    platform_.EndFrame();
    // Takes canvas units and halves them: (640, 860) reads pixel (320, 430). Colours compare as
    // RRGGBBAA.
    const auto px = [&](float cx, float cy) { return platform_.PixelAt(static_cast<int>(cx / 2), static_cast<int>(cy / 2)); };
    EXPECT_EQ(px(640, 860), 0xFF0000FFu) << "top-right quarter";
    EXPECT_EQ(px(440, 860), 0x000000FFu) << "top-left quarter";
    EXPECT_EQ(px(640, 1060), 0x000000FFu) << "bottom-right quarter";

    // Half the width filled from the right covers x 540..740, so 700 is red and 380 shows the
    // backdrop.
    dial->SetFill(Image::FillMethod::Horizontal, 0.5f);
    dial->SetFillOrigin(Image::FillOrigin::Right);
    platform_.BeginFrame(Color::Black());
    SceneDrawer::DrawScene(platform_.GetRenderer());
    platform_.EndFrame();
    EXPECT_EQ(px(700, 1100), 0xFF0000FFu);
    EXPECT_EQ(px(380, 800), 0x000000FFu);
}

TEST_F(ImageTest, SlicedKeepsCornersAndDisabledDrawsNothing) {
    // 3 x 3 texels: a red centre inside a white frame.
    std::vector<uint8_t> px(9 * 4, 255);
    // Texel 4 is the middle one; clearing its green and blue bytes leaves opaque red.
    px[4 * 4 + 1] = px[4 * 4 + 2] = 0;
    auto frame = std::make_shared<Texture>(3, 3, std::move(px), "frame");
    auto* panel = Put<Image>(Root(), "Panel", {0, 0, 1080, 1920});
    panel->SetTexture(frame);
    panel->SetSliced({1, 1, 1, 1}, 40.0f);  // 40-unit borders whatever the size
    platform_.BeginFrame(Color::Black());
    SceneDrawer::DrawScene(platform_.GetRenderer());
    platform_.EndFrame();
    // Pixel (5, 5) is canvas (10, 10), inside the 40-unit border, which is 20 pixels wide here.
    EXPECT_EQ(platform_.PixelAt(5, 5), 0xFFFFFFFFu) << "corner";
    EXPECT_EQ(platform_.PixelAt(270, 480), 0xFF0000FFu) << "centre stretched";

    AreaRenderer r;
    panel->SetEnabled(false);
    SceneDrawer::Draw(r, Root());
    EXPECT_EQ(r.area, 0.0f);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST_F(ImageTest, RectMaskClipsDrawingAndTaps) {
    auto* window = Put<RectMask>(Root(), "ListWindow", {100, 100, 400, 400});
    // Placed relative to the window, the item covers canvas y 400..800, while the window ends at
    // 500.
    auto* item = Put<Image>(*window, "Item", {0, 300, 400, 400});  // hangs out of the window's bottom
    item->SetColor(Color::Red());
    platform_.BeginFrame(Color::Black());
    SceneDrawer::DrawScene(platform_.GetRenderer());
    platform_.EndFrame();
    EXPECT_EQ(platform_.PixelAt(150, 225), 0xFF0000FFu) << "inside the window";
    // Canvas (300, 600): on the item, but past the window's edge.
    EXPECT_EQ(platform_.PixelAt(150, 300), 0x000000FFu) << "cut off below it";
    EXPECT_EQ(Input::Raycast({300, 450}), item);
    // The hit test obeys the mask as drawing does, so the hidden part of the item cannot be
    // tapped.
    EXPECT_EQ(Input::Raycast({300, 700}), nullptr);
}

}  // namespace
}  // namespace eng
