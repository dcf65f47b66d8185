// The software renderer's resampling has shortcuts for common pictures; each must
// give the very bytes the general way gives.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/DrawnQuad.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/Texture.h"
#include "engine/ui/TextureStore.h"

namespace eng {
namespace {

std::vector<uint32_t> Drawn(HeadlessPlatform& platform, const Texture& texture, const Rect& where, Color tint) {
    return DrawnQuad(platform, texture, where, tint, Color{0.1f, 0.2f, 0.3f, 1.0f});
}

// A light's shade: one colour, alpha rising from the middle out (clear there).
std::vector<uint8_t> Shade(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) - 0.5f;
            uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4u];
            p[0] = 26;
            p[1] = 13;
            p[2] = 38;
            p[3] = static_cast<uint8_t>(std::lround(std::clamp(std::sqrt(dx * dx + dy * dy) * 2.0f - 0.3f, 0.0f, 1.0f) * 200.0f));
        }
    }
    return px;
}

TEST(ResampleTest, AShadeOfOneColourComesOutAsAnyPictureDoes) {
    HeadlessPlatform platform({540, 960});
    struct Case {
        const char* what;
        int w, h;
        Rect where;
        Color tint;
    };
    const Case cases[] = {
        {"stretched over the canvas, as a light's shade is", 72, 128, {0, 0, 1080, 1920}, Color::White()},
        {"stretched to a width of no whole fours", 72, 128, {10, 20, 1003, 1500}, Color::White()},
        {"shrunk with several samples a pixel", 300, 300, {100, 100, 250, 250}, Color::White()},
        {"faded", 72, 128, {0, 0, 1080, 1920}, Color{1, 1, 1, 0.35f}},
        {"tinted", 72, 128, {50, 50, 700, 900}, Color{0.8f, 0.5f, 0.9f, 1.0f}},
    };
    for (const Case& c : cases) {
        const auto shade = std::make_shared<Texture>(c.w, c.h, Shade(c.w, c.h), "shade");
        // The same picture with one clear texel of another colour: no shortcut for it,
        // and a clear texel weighs nothing, so every pixel must come out the same.
        std::vector<uint8_t> mixed = Shade(c.w, c.h);
        const size_t middle = (static_cast<size_t>(c.h / 2) * static_cast<size_t>(c.w) + static_cast<size_t>(c.w / 2)) * 4u;
        ASSERT_EQ(mixed[middle + 3], 0) << c.what;
        mixed[middle] = 255;
        const auto general = std::make_shared<Texture>(c.w, c.h, std::move(mixed), "mixed");
        const auto expected = Drawn(platform, *general, c.where, c.tint);
        EXPECT_TRUE(Drawn(platform, *shade, c.where, c.tint) == expected) << c.what;
    }
}

// Drawn 1:1 and untinted (the half-size copies), a picture must come out as the
// general mean gives it: the same picture with every texel doubled, drawn at half
// its size, averages four equal texels into each pixel. Clear texels carry a colour
// that must drop; half-clear ones keep theirs.
TEST(ResampleTest, APictureDrawnOneToOneComesOutAsTheMeanOfEqualTexelsDoes) {
    HeadlessPlatform platform({540, 960});
    constexpr int kW = 61, kH = 37;
    std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4u);
    for (size_t t = 0; t < static_cast<size_t>(kW) * kH; ++t) {
        px[t * 4 + 0] = static_cast<uint8_t>(t * 7);
        px[t * 4 + 1] = static_cast<uint8_t>(t * 13 + 5);
        px[t * 4 + 2] = static_cast<uint8_t>(t * 29 + 11);
        const uint8_t alphas[] = {255, 0, 1, 128, 254, 255, 77};
        px[t * 4 + 3] = alphas[t % 7];
    }
    std::vector<uint8_t> doubled(static_cast<size_t>(kW) * kH * 16u);
    for (int y = 0; y < 2 * kH; ++y)
        for (int x = 0; x < 2 * kW; ++x)
            for (int c = 0; c < 4; ++c)
                doubled[(static_cast<size_t>(y) * 2 * kW + static_cast<size_t>(x)) * 4 + c] =
                    px[(static_cast<size_t>(y / 2) * kW + static_cast<size_t>(x / 2)) * 4 + c];
    const auto picture = std::make_shared<Texture>(kW, kH, std::move(px), "picture");
    const auto twice = std::make_shared<Texture>(2 * kW, 2 * kH, std::move(doubled), "twice");
    struct Case {
        const char* what;
        Color tint;
    };
    const Case cases[] = {{"untinted", Color::White()}, {"faded", Color{1, 1, 1, 0.5f}}};
    for (const Case& c : cases) {
        // 2 canvas units to a target pixel: kW x kH target pixels, at a whole pixel.
        const Rect where{40, 60, 2.0f * kW, 2.0f * kH};
        EXPECT_TRUE(Drawn(platform, *picture, where, c.tint) == Drawn(platform, *twice, where, c.tint)) << c.what;
    }
}

}  // namespace
}  // namespace eng
