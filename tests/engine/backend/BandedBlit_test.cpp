// Large blends on the headless target are blitted in bands side by side; the
// target must come out byte for byte as SDL's single call leaves it.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/Texture.h"

namespace eng {
namespace {

std::shared_ptr<Texture> Picture(int w, int h, bool seeThrough) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    for (size_t t = 0; t < static_cast<size_t>(w) * static_cast<size_t>(h); ++t) {
        px[t * 4 + 0] = static_cast<uint8_t>(t * 3);
        px[t * 4 + 1] = static_cast<uint8_t>(t / 7);
        px[t * 4 + 2] = static_cast<uint8_t>(t * 11 + 40);
        px[t * 4 + 3] = seeThrough ? static_cast<uint8_t>(t % 251) : 255;
    }
    return std::make_shared<Texture>(w, h, std::move(px), seeThrough ? "shade" : "back");
}

std::array<Vec2, 4> Corners(const Rect& r) {
    return {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x, r.y + r.height}};
}

struct Case {
    const char* what;
    Rect where;      // of the see-through picture, canvas units
    Color tint;
    bool clipped;    // drawn inside a clip that cuts it
};

// Two frames, the second moved a little (painted over what the first left).
std::vector<uint32_t> Frames(const Case& c, bool inBands) {
    HeadlessPlatform platform({540, 960});
    // Without the target's pixels SDL draws every copy in one call.
    if (!inBands) platform.Backend()->SetSoftwareTarget(nullptr);
    const auto back = Picture(540, 960, false);
    const auto shade = Picture(300, 500, true);
    std::vector<uint32_t> both;
    for (int frame = 0; frame < 2; ++frame) {
        platform.BeginFrame(Color{0.2f, 0.1f, 0.3f, 1.0f});
        Renderer& r = platform.GetRenderer();
        r.DrawQuad(back.get(), UvRect{}, Corners({0, 0, 1080, 1920}), Color::White());
        if (c.clipped) r.PushClip(Rect{130, 333, 701, 1001});
        Rect where = c.where;
        where.y += 10.0f * static_cast<float>(frame);
        r.DrawQuad(shade.get(), UvRect{}, Corners(where), c.tint);
        if (c.clipped) r.PopClip();
        platform.EndFrame();
        const auto pixels = platform.ReadPixels();
        both.insert(both.end(), pixels.begin(), pixels.end());
    }
    return both;
}

TEST(BandedBlitTest, ALargeBlendComesOutAsOneCallOfSdlMakesIt) {
    const Case cases[] = {
        {"over the whole screen, as a light's shade", {0, 0, 1080, 1920}, Color::White(), false},
        {"faded", {0, 0, 1080, 1920}, Color{1, 1, 1, 0.45f}, false},
        {"cut by a clip", {0, 0, 1080, 1920}, Color::White(), true},
        {"poking out of the canvas", {-300, 500, 1500, 1700}, Color::White(), false},
        {"too small to share out", {100, 100, 400, 400}, Color::White(), false},
    };
    for (const Case& c : cases) EXPECT_TRUE(Frames(c, true) == Frames(c, false)) << c.what;
}

}  // namespace
}  // namespace eng
