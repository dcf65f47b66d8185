// The half-size copies of pictures (the full-screen ones, and the title's logo at
// the size it is drawn at) stand in for them where the canvas is drawn at half
// size; nothing drawn may change by it.
#include <unistd.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/DrawnQuad.h"
#include "engine/core/App.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/TextureStore.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr float kCanvasWidth = 1080.0f;
constexpr float kCanvasHeight = 1920.0f;

class PictureCopiesTest : public ::testing::Test {
protected:
    void TearDown() override {
        TextureStore::Instance().Clear();
        TextureStore::Instance().SetDisplayScale(0.0f);
        App::SetAssetsFolder(GH_TEST_ASSETS);
    }
};

std::vector<uint32_t> Drawn(HeadlessPlatform& platform, const Texture& texture, const Rect& where, Color tint) {
    return DrawnQuad(platform, texture, where, tint, Color::Black());
}

fs::path HalfOf(const fs::path& full) {
    fs::path half = full;
    half.replace_filename(full.stem().string() + "@half.png");
    return half;
}

std::vector<fs::path> FullScreenPictures() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(GH_TEST_ASSETS) / "Textures")) {
        const fs::path& path = entry.path();
        if (path.extension() != ".png" || path.stem().string().ends_with("@half")) continue;
        SDL_Surface* probe = IMG_Load(path.c_str());
        if (probe && probe->w == 1080 && probe->h == 1920) found.push_back(path);
        if (probe) SDL_FreeSurface(probe);
    }
    return found;
}

// Every copy of a picture drawn at a size of its own (not over the whole canvas).
std::vector<fs::path> SizedPictures() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(GH_TEST_ASSETS) / "Textures")) {
        const fs::path& path = entry.path();
        if (path.extension() != ".png" || path.stem().string().ends_with("@half") || !fs::exists(HalfOf(path))) continue;
        SDL_Surface* probe = IMG_Load(path.c_str());
        if (probe && !(probe->w == 1080 && probe->h == 1920)) found.push_back(path);
        if (probe) SDL_FreeSurface(probe);
    }
    return found;
}

void ExpectCopyDrawnAsTheFullOne(HeadlessPlatform& platform, const fs::path& full, const Rect& where, int width,
                                 int height) {
    const auto fullTexture = TextureStore::Instance().LoadFile(full.string());
    const auto halfTexture = TextureStore::Instance().LoadFile(HalfOf(full).string());
    ASSERT_TRUE(fullTexture && halfTexture) << full;
    EXPECT_EQ(halfTexture->Width(), width) << full;
    EXPECT_EQ(halfTexture->Height(), height) << full;
    EXPECT_EQ(halfTexture->Name(), full.stem().string());
    EXPECT_EQ(halfTexture->FullSizeFile(), full.string());
    EXPECT_TRUE(fullTexture->FullSizeFile().empty());
    // Over two backdrops: a see-through copy must match in colour and in alpha.
    for (const Color clear : {Color::Black(), Color{0.9f, 0.5f, 0.2f, 1.0f}}) {
        const auto expected = DrawnQuad(platform, *fullTexture, where, Color::White(), clear);
        EXPECT_TRUE(DrawnQuad(platform, *halfTexture, where, Color::White(), clear) == expected)
            << HalfOf(full) << " is not what the renderer makes of " << full;
    }
    TextureStore::Instance().Clear();
}

// A stale copy (the full picture redrawn, its copy not made again with
// tools/startup/prescale_pictures) shows here.
TEST_F(PictureCopiesTest, EveryFullScreenPictureHasAHalfCopyDrawnAsTheFullOneIs) {
    HeadlessPlatform platform({540, 960});
    const auto pictures = FullScreenPictures();
    ASSERT_GE(pictures.size(), 6u) << "the title's and the five dungeons' backgrounds";
    const Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
    for (const fs::path& full : pictures) {
        ASSERT_TRUE(fs::exists(HalfOf(full))) << "no half-size copy of " << full;
        ExpectCopyDrawnAsTheFullOne(platform, full, canvas, 540, 960);
    }
}

// The copy's size is the size the picture is drawn at; drawn there (at any whole
// pixel, as the title places its logo) it gives what the full picture gave.
TEST_F(PictureCopiesTest, EverySizedCopyIsDrawnAsTheFullPictureAtItsSize) {
    HeadlessPlatform platform({540, 960});
    const auto pictures = SizedPictures();
    ASSERT_FALSE(pictures.empty()) << "the title's logo";
    for (const fs::path& full : pictures) {
        SDL_Surface* probe = IMG_Load(HalfOf(full).c_str());
        ASSERT_TRUE(probe) << full;
        const int w = probe->w, h = probe->h;
        SDL_FreeSurface(probe);
        const Rect where{290, 310, 2.0f * w, 2.0f * h};
        ExpectCopyDrawnAsTheFullOne(platform, full, where, w, h);
    }
}

// The map draws the title's background tinted; a picture may also be drawn
// smaller or larger than the canvas, and the logo at other sizes (the story
// book's cover). The copy cannot give those exactly, so the full picture is used.
TEST_F(PictureCopiesTest, OtherDrawsOfACopyAreMadeFromTheFullPicture) {
    HeadlessPlatform platform({540, 960});
    const fs::path ui = fs::path(GH_TEST_ASSETS) / "Textures" / "UI";
    struct Case {
        const char* what;
        const char* picture;
        Rect where;
        Color tint;
    };
    const Case cases[] = {
        {"tinted, as the map draws it", "TitleBackground", {0, 0, kCanvasWidth, kCanvasHeight}, Color{0.5f, 0.46f, 0.58f, 1.0f}},
        {"smaller", "TitleBackground", {100, 200, 700, 1244}, Color::White()},
        {"larger", "TitleBackground", {-200, -300, 1480, 2600}, Color::White()},
        {"faded only: the copy itself", "TitleBackground", {0, 0, kCanvasWidth, kCanvasHeight}, Color{1, 1, 1, 0.4f}},
        {"logo on the story book's cover", "Logo", {320, 420, 440, 440}, Color::White()},
        {"logo tinted", "Logo", {290, 310, 500, 500}, Color{0.8f, 0.6f, 1.0f, 1.0f}},
        {"logo faded only: the copy itself", "Logo", {290, 310, 500, 500}, Color{1, 1, 1, 0.3f}},
    };
    for (const Case& c : cases) {
        const fs::path full = ui / (std::string(c.picture) + ".png");
        const auto fullTexture = TextureStore::Instance().LoadFile(full.string());
        const auto expected = Drawn(platform, *fullTexture, c.where, c.tint);
        TextureStore::Instance().Clear();
        const auto halfTexture = TextureStore::Instance().LoadFile(HalfOf(full).string());
        EXPECT_TRUE(Drawn(platform, *halfTexture, c.where, c.tint) == expected) << c.what;
        TextureStore::Instance().Clear();
    }
}

// Turned (the curtain spins the logo), a picture is drawn as triangles sampled
// anywhere in it: that too is made from the full picture, never from its copy.
TEST_F(PictureCopiesTest, ATurnedDrawOfACopyIsMadeFromTheFullPicture) {
    HeadlessPlatform platform({540, 960});
    const fs::path ui = fs::path(GH_TEST_ASSETS) / "Textures" / "UI";
    const std::array<Vec2, 4> turned{Vec2{540, 300}, Vec2{800, 560}, Vec2{540, 820}, Vec2{280, 560}};
    auto draw = [&](const Texture& texture) {
        platform.BeginFrame(Color::Black());
        platform.GetRenderer().DrawQuad(&texture, UvRect{}, turned, Color::White());
        platform.EndFrame();
        return platform.ReadPixels();
    };
    for (const char* picture : {"Logo", "TitleBackground"}) {
        const fs::path full = ui / (std::string(picture) + ".png");
        const auto expected = draw(*TextureStore::Instance().LoadFile(full.string()));
        TextureStore::Instance().Clear();
        EXPECT_TRUE(draw(*TextureStore::Instance().LoadFile(HalfOf(full).string())) == expected) << picture;
        TextureStore::Instance().Clear();
    }
}

TEST_F(PictureCopiesTest, StoreTakesTheCopyWhereTheCanvasIsDrawnAtHalfSize) {
    // A picture "Back" with a copy and "Plain" without one, told apart by size.
    const fs::path dir = fs::temp_directory_path() / ("gh_copies_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        HeadlessPlatform big({36, 64});
        ASSERT_TRUE(big.SaveScreenshot((dir / "Back.png").string()));
        ASSERT_TRUE(big.SaveScreenshot((dir / "Plain.png").string()));
        HeadlessPlatform small({18, 32});
        ASSERT_TRUE(small.SaveScreenshot((dir / "Back@half.png").string()));
    }
    App::SetAssetsFolder(dir.string());
    TextureStore& store = TextureStore::Instance();
    struct Case {
        float scale;
        int backWidth;
    };
    const Case cases[] = {{0.0f, 36}, {0.5f, 18}, {0.50004f, 18}, {0.49996f, 18},
                          {0.25f, 36}, {0.6f, 36}, {1.0f, 36}};
    for (const Case& c : cases) {
        store.Clear();
        store.SetDisplayScale(c.scale);
        const auto back = store.Load("Back");
        ASSERT_TRUE(back) << c.scale;
        EXPECT_EQ(back->Width(), c.backWidth) << c.scale;
        EXPECT_EQ(back->Name(), "Back") << c.scale;
        EXPECT_EQ(back->FullSizeFile().empty(), c.backWidth == 36) << c.scale;
        const auto plain = store.Load("Plain");
        ASSERT_TRUE(plain) << c.scale;
        EXPECT_EQ(plain->Width(), 36) << c.scale;
        // A prefetched picture comes from the same file a plain load reads.
        store.Clear();
        store.Prefetch({"Back"});
        const auto prefetched = store.Load("Back");
        ASSERT_TRUE(prefetched) << c.scale;
        EXPECT_EQ(prefetched->Width(), c.backWidth) << c.scale;
        // The full picture a copy falls back to can be decoded ahead as well, and
        // the fallback load then takes that result.
        store.Clear();
        store.PrefetchFullSize({"Back"});
        EXPECT_EQ(store.PrefetchingCount(), 1u) << c.scale;
        const auto full = store.LoadFile((dir / "Back.png").string());
        ASSERT_TRUE(full) << c.scale;
        EXPECT_EQ(full->Width(), 36) << c.scale;
        EXPECT_EQ(store.PrefetchingCount(), 0u) << c.scale;
    }
    // A platform tells the store its scale.
    store.SetDisplayScale(0.0f);
    {
        HeadlessPlatform half({540, 960});
        EXPECT_FLOAT_EQ(store.DisplayScale(), 0.5f);
    }
    EXPECT_FLOAT_EQ(store.DisplayScale(), 0.0f);
    store.Clear();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace eng
