/*
 * Runs the game loop on the headless platform and on SDL's dummy video driver, then reads back
 * pixels or screenshots to check what was drawn. The texture tests make their own input: a frame
 * cleared to one colour is saved as a PNG, and the assets folder is pointed at it. From there
 * TextureStore loads it at once, in the background or by prefetch, with background results handed
 * over by MainThread::Pump. The scene, the store and the assets folder are process-wide, so the
 * order of clearing and restoring them matters.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/DemoScene.h"
#include "engine/ui/GameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/SceneDrawer.h"
#include "engine/ui/TextureStore.h"

namespace eng {
namespace {

class BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Input::Reset();
        // Process id, random seed and test name together keep tests running side by side in
        // separate processes out of each other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("gh_backend_" + std::to_string(::getpid()) + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        World::Reset();
        // The store outlives each test, so textures cached from this folder are dropped before the
        // next test can ask for the same names.
        TextureStore::Instance().Clear();
        // With an error code the removal reports failure instead of throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

// Packs each pixel's four bytes into one number, red highest, and counts the different ones:
// opaque red becomes 0xFF0000FF. The loop bound skips an incomplete pixel at the end, and an empty
// picture gives 0.
size_t DistinctColours(const Texture& t) {
    std::set<uint32_t> colours;
    const auto& px = t.Pixels();
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        colours.insert(static_cast<uint32_t>(px[i]) << 24 | static_cast<uint32_t>(px[i + 1]) << 16 |
                       static_cast<uint32_t>(px[i + 2]) << 8 | px[i + 3]);
    return colours.size();
}

// Wraps the store's decoder for one test: counts the decodes and notes whether
// one ran on the frame thread; the store gets its own decoder back at the end.
class WatchedDecoder {
public:
    // The initialisers copy the current decoder before the body replaces it, so the wrapper calls
    // the real one and not itself. The thread that constructs the object counts as the frame
    // thread.
    WatchedDecoder() : real_(TextureStore::Instance().CurrentDecoder()), frameThread_(std::this_thread::get_id()) {
        TextureStore::Instance().SetDecoder([this](const std::string& path, std::string* error) {
            ++decodes;
            if (std::this_thread::get_id() == frameThread_) onFrameThread = true;
            return real_(path, error);
        });
    }
    // The installed function holds a pointer to this object, so no decode may still be running
    // here. The tests that use it call WaitIdle after their last background request.
    ~WatchedDecoder() { TextureStore::Instance().SetDecoder(real_); }
    // A copy would carry its own counters while the store went on calling the first object, and
    // its destructor would set the decoder a second time.
    WatchedDecoder(const WatchedDecoder&) = delete;
    WatchedDecoder& operator=(const WatchedDecoder&) = delete;

    // Written on the store's threads and read by the test, hence atomic.
    std::atomic<int> decodes{0};
    std::atomic<bool> onFrameThread{false};

private:
    const TextureStore::Decoder real_;
    const std::thread::id frameThread_;
};

TEST_F(BackendTest, HeadlessScreenshotIsAPortraitPngWithContent) {
    HeadlessPlatform platform;
    GameLoop loop(platform);
    DemoScene::Register();
    ASSERT_TRUE(SceneManager::Instance().LoadImmediately(DemoScene::kName));
    // Thirty frames make half a second, so each advances the clock by 1/60 s, however long the
    // drawing really takes.
    loop.RunFrames(30);
    EXPECT_NEAR(platform.RealTime(), 0.5, 1e-6) << "the manual clock moved by the frames only";
    EXPECT_NEAR(Time::RealTime(), 0.5, 1e-3);

    const std::string path = File("shot.png");
    ASSERT_TRUE(loop.SaveScreenshot(path));
    // LoadFile takes the full path of the screenshot, whereas Load works from the assets folder
    // and refuses absolute paths.
    const auto shot = TextureStore::Instance().LoadFile(path);
    ASSERT_TRUE(shot);
    // The 9:16 ratio is tested in whole numbers, without rounding: 540 by 960, for instance, gives
    // 8640 on both sides.
    EXPECT_EQ(shot->Width() * 16, shot->Height() * 9);
    EXPECT_GT(DistinctColours(*shot), 10u) << "background, frame, button, anti-aliased text";
}

TEST_F(BackendTest, CanvasIsLetterboxedIntoAnySize) {
    HeadlessPlatform platform({1000, 1000});
    auto* white = SceneManager::Instance().Root().AddChild<Image>("White");
    white->Rect().Stretch();
    white->Rect().sizeDelta = {400, 400};  // pokes out of the canvas on every side
    GameLoop loop(platform);
    loop.RunFrames(1);
    const Letterbox box = platform.CanvasPlacement();
    // The canvas is 1080 by 1920, so in a square window the height decides the scale: 1000 / 1920
    // is about 0.521. The canvas is then 562.5 pixels wide, which leaves a bar of 218.75 on either
    // side.
    EXPECT_NEAR(box.scale, 1000.0f / 1920.0f, 1e-6f);
    EXPECT_NEAR(box.offsetX, (1000.0f - 1080.0f * box.scale) / 2.0f, 1e-3f);
    EXPECT_EQ(platform.PixelAt(500, 500), 0xFFFFFFFFu);
    EXPECT_EQ(platform.PixelAt(5, 500), 0x000000FFu) << "nothing drawn into the bars";
    EXPECT_EQ(platform.PixelAt(995, 500), 0x000000FFu);

    // A click in window pixels lands at the matching canvas point.
    const Vec2 c = box.ToCanvas({500.0f, 250.0f});
    // Undoing the placement: (500 - 218.75) / 0.5208 is 540, and 250 / 0.5208 is 480, since there
    // is no bar above.
    EXPECT_NEAR(c.x, 540.0f, 0.01f);
    EXPECT_NEAR(c.y, 480.0f, 0.01f);

    // At this size the scale is exactly 0.5 in both directions, so the column that was in the bar
    // before now shows the white picture.
    platform.Resize(540, 960);
    PlatformEvent e;
    ASSERT_TRUE(platform.PollEvent(e));
    EXPECT_EQ(e.type, PlatformEvent::Type::Resize);
    loop.RunFrames(1);
    EXPECT_EQ(platform.PixelAt(5, 500), 0xFFFFFFFFu) << "9:16 leaves no bars";
}

TEST_F(BackendTest, EveryFrameStartsClearedEvenWhenLittleIsDrawn) {
    HeadlessPlatform platform;
    auto* cover = SceneManager::Instance().Root().AddChild<Image>("Cover");
    cover->Rect().Stretch();
    cover->SetColor(Color::Red());
    GameLoop loop(platform);
    // Blue as clear colour and red as cover make it plain which of the two a pixel came from.
    loop.SetClearColor(Color{0.0f, 0.0f, 1.0f, 1.0f});
    loop.RunFrames(1);
    EXPECT_EQ(platform.PixelAt(270, 480), 0xFF0000FFu) << "an opaque full cover stands in for the clear";
    // A negative delta shrinks the stretched cover: 1080 - 540 leaves 540 units across and 1920 -
    // 960 leaves 960 down. The corner was red in the frame before, so it turns blue only if the
    // target is really cleared.
    cover->Rect().sizeDelta = {-540, -960};  // now only the middle
    loop.RunFrames(1);
    EXPECT_EQ(platform.PixelAt(10, 10), 0x0000FFFFu);
    EXPECT_EQ(platform.PixelAt(270, 480), 0xFF0000FFu);
    cover->SetActive(false);
    loop.RunFrames(1);
    EXPECT_EQ(platform.PixelAt(270, 480), 0x0000FFFFu) << "nothing drawn: still cleared";
}

TEST_F(BackendTest, TextureStoreLoadsCachesAndRefusesQuietly) {
    HeadlessPlatform platform({90, 160});
    GameLoop loop(platform);
    loop.SetClearColor(Color::Red());
    loop.RunFrames(1);
    // The saved frame is the picture for the loads below: 90 by 160, red all over.
    ASSERT_TRUE(platform.SaveScreenshot(File("red.png")));
    App::SetAssetsFolder(dir_.string());

    TextureStore& store = TextureStore::Instance();
    const auto red = store.Load("red");  // ".png" implied
    ASSERT_TRUE(red);
    EXPECT_EQ(red->Width(), 90);
    EXPECT_EQ(red->Pixels()[0], 255);
    // The name with and without its extension must lead to the same cache entry, hence the
    // comparison of pointers.
    EXPECT_EQ(store.Load("red.png"), red) << "cached";

    LogCapture log;
    EXPECT_EQ(store.Load("Textures/Enemies/Nobody"), nullptr);
    EXPECT_EQ(store.Load("Textures/Enemies/Nobody"), nullptr);
    size_t errors = 0;
    for (const auto& entry : log.Entries())
        if (entry.level == LogLevel::Error && entry.text.find("Nobody") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1u) << "a missing picture is logged once, not every frame";
    EXPECT_EQ(store.Load("../red.png"), nullptr);
    EXPECT_EQ(store.Load(File("red.png")), nullptr) << "absolute paths are refused";
    EXPECT_TRUE(log.Contains("refused", LogLevel::Error));

    // A file that is not a picture fails the same way.
    { std::FILE* f = std::fopen(File("junk.png").c_str(), "w"); std::fputs("not a png", f); std::fclose(f); }
    EXPECT_EQ(store.Load("junk.png"), nullptr);
    // The folder setting is process-wide, so later tests get the shipped assets back.
    App::SetAssetsFolder(GH_TEST_ASSETS);
}

TEST_F(BackendTest, TextureStoreDecodesInTheBackgroundAndDeliversOnTheFrameThread) {
    HeadlessPlatform platform({90, 160});
    GameLoop loop(platform);
    loop.SetClearColor(Color::Red());
    loop.RunFrames(1);
    ASSERT_TRUE(platform.SaveScreenshot(File("red.png")));
    App::SetAssetsFolder(dir_.string());
    // Drops callbacks left in the queue, so that the pumps below deliver this test's results only.
    MainThread::Clear();

    TextureStore& store = TextureStore::Instance();
    ASSERT_TRUE(store.CurrentDecoder());
    WatchedDecoder watched;
    const auto frameThread = std::this_thread::get_id();

    std::vector<std::shared_ptr<Texture>> got;
    // No atomic is needed if delivery works as required, because the callback then runs on this
    // thread inside Pump.
    bool offThread = false;
    auto collect = [&](std::shared_ptr<Texture> t) {
        if (std::this_thread::get_id() != frameThread) offThread = true;
        got.push_back(std::move(t));
    };
    store.LoadAsync("red", collect);
    store.LoadAsync("red.png", collect);  // same file, still in flight
    // Returns once the background decoding is done. The results are then waiting in the queue,
    // which the empty list checks before the pump.
    store.WaitIdle();
    EXPECT_TRUE(got.empty()) << "nothing is delivered before the frame thread pumps";
    MainThread::Pump();
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_FALSE(offThread);
    EXPECT_FALSE(watched.onFrameThread);
    EXPECT_EQ(watched.decodes.load(), 1);
    EXPECT_EQ(store.Load("red"), got[0]) << "the background result is the cached one";

    // Already cached: no decoding, but still delivered through the pump.
    store.LoadAsync("red", collect);
    EXPECT_EQ(got.size(), 2u);
    MainThread::Pump();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2], got[0]);
    EXPECT_EQ(watched.decodes.load(), 1);

    // The same picture as a load on the frame thread.
    store.Clear();
    // The cache was just cleared, so this decodes the file again on the frame thread. The list
    // still holds the first texture, which allows the two to be compared byte for byte.
    const auto sync = store.Load("red");
    ASSERT_TRUE(sync);
    EXPECT_EQ(sync->Width(), got[0]->Width());
    EXPECT_EQ(sync->Height(), got[0]->Height());
    EXPECT_EQ(sync->Name(), got[0]->Name());
    EXPECT_EQ(sync->Pixels(), got[0]->Pixels());

    // Missing and refused files deliver nullptr, logged once each.
    LogCapture log;
    got.clear();
    store.LoadAsync("Textures/Nobody", collect);
    store.LoadAsync("Textures/Nobody", collect);
    store.LoadAsync("../red.png", collect);
    store.WaitIdle();
    MainThread::Pump();
    // No wait is needed before the pump, since nothing is left to decode. With the three requests
    // above this makes the four answers expected.
    store.LoadAsync("Textures/Nobody", collect);  // the failure is remembered
    MainThread::Pump();
    ASSERT_EQ(got.size(), 4u);
    for (const auto& t : got) EXPECT_EQ(t, nullptr);
    size_t errors = 0;
    for (const auto& entry : log.Entries())
        if (entry.level == LogLevel::Error && entry.text.find("Nobody") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1u);
    EXPECT_TRUE(log.Contains("refused", LogLevel::Error));

    // A Clear while a picture is in flight still answers the caller.
    got.clear();
    // The comparison above left the picture cached. Emptying the store makes the next request
    // decode again, so that the second Clear comes after a request still waiting for its answer.
    store.Clear();
    store.LoadAsync("red", collect);
    store.Clear();
    store.WaitIdle();
    MainThread::Pump();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0]);
    EXPECT_EQ(store.CachedCount(), 0u) << "a result from before the Clear is not kept";

    App::SetAssetsFolder(GH_TEST_ASSETS);
}

TEST_F(BackendTest, PrefetchedPicturesDecodeOffTheFrameThreadAndLoadAsUsual) {
    HeadlessPlatform platform({90, 160});
    GameLoop loop(platform);
    loop.SetClearColor(Color::Red());
    loop.RunFrames(1);
    ASSERT_TRUE(platform.SaveScreenshot(File("red.png")));
    loop.SetClearColor(Color{0.0f, 0.0f, 1.0f, 1.0f});
    loop.RunFrames(1);
    ASSERT_TRUE(platform.SaveScreenshot(File("blue.png")));
    App::SetAssetsFolder(dir_.string());
    MainThread::Clear();

    TextureStore& store = TextureStore::Instance();
    store.Clear();
    ASSERT_TRUE(store.CurrentDecoder());
    WatchedDecoder watched;

    LogCapture log;
    // Five names but three files to decode: "red" and "red.png" are one, and "../red.png" is
    // refused before any decoder sees it. The missing file still counts, because the decoder is
    // called for it and fails.
    store.Prefetch({"red", "blue.png", "red.png", "Textures/Nobody", "../red.png"});
    store.Prefetch({"red"});  // already under way: nothing more
    // Given the time, each is decoded on the store's threads (one asked for before
    // its thread got to it is decoded on the frame thread: TextureStore_test).
    store.WaitIdle();
    // Collects the result decoded ahead of time, under the other spelling of the name it was
    // prefetched by.
    const auto red = store.Load("red.png");
    const auto blue = store.Load("blue");
    ASSERT_TRUE(red);
    ASSERT_TRUE(blue);
    EXPECT_EQ(red->Pixels()[0], 255);
    // Pixels are stored as red, green, blue, alpha, so index 2 is the blue of the first pixel.
    EXPECT_EQ(blue->Pixels()[2], 255);
    EXPECT_EQ(red->Name(), "red");
    EXPECT_EQ(store.Load("red"), red) << "collected once, cached after";
    EXPECT_EQ(store.Load("Textures/Nobody"), nullptr);
    EXPECT_EQ(store.Load("Textures/Nobody"), nullptr);
    store.WaitIdle();
    EXPECT_EQ(watched.decodes.load(), 3) << "each file decoded once, the refused path not at all";
    EXPECT_FALSE(watched.onFrameThread);
    EXPECT_EQ(store.PrefetchingCount(), 0u);
    size_t errors = 0;
    for (const auto& entry : log.Entries())
        if (entry.level == LogLevel::Error && entry.text.find("Nobody") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1u) << "a missing prefetched picture is logged once, when asked for";

    // A cached picture is not decoded again; a background load of a prefetched
    // one gets the very texture a frame-thread load gets.
    store.Prefetch({"red"});
    EXPECT_EQ(store.PrefetchingCount(), 0u);
    store.Clear();
    store.Prefetch({"blue"});
    std::shared_ptr<Texture> async;
    store.LoadAsync("blue", [&](std::shared_ptr<Texture> t) { async = std::move(t); });
    // There is no wait before this pump: a single one has to deliver the picture although its
    // prefetch was started only just before.
    MainThread::Pump();
    ASSERT_TRUE(async);
    EXPECT_EQ(store.Load("blue"), async);

    // Clear forgets what was under way, and so does the release after a scene is
    // built (what it did not ask for is not wanted); the next load decodes afresh.
    store.Prefetch({"red"});
    store.Clear();
    EXPECT_EQ(store.PrefetchingCount(), 0u);
    store.Prefetch({"red"});
    EXPECT_EQ(store.PrefetchingCount(), 1u);
    store.ReleaseUnused();
    EXPECT_EQ(store.PrefetchingCount(), 0u);
    // Prefetches that were dropped may still be decoding. Waiting for them settles the count, so
    // the one extra decode below can come only from the load.
    store.WaitIdle();
    const int before = watched.decodes.load();
    EXPECT_TRUE(store.Load("red"));
    EXPECT_EQ(watched.decodes.load(), before + 1);
    App::SetAssetsFolder(GH_TEST_ASSETS);
}

// The decoder reads palette pictures its own way; every shipped picture must come
// out byte for byte as SDL's own conversion to RGBA makes it.
TEST_F(BackendTest, DecodedPicturesMatchSdlsOwnConversion) {
    HeadlessPlatform platform({90, 160});  // installs the decoder
    const TextureStore::Decoder decode = TextureStore::Instance().CurrentDecoder();
    ASSERT_TRUE(decode);
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GH_TEST_ASSETS)) {
        if (entry.path().extension() != ".png") continue;
        SDL_Surface* loaded = IMG_Load(entry.path().c_str());
        ASSERT_TRUE(loaded) << entry.path();
        // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine, which is
        // the order the decoder's output is compared in.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        ASSERT_TRUE(rgba) << entry.path();
        std::vector<uint8_t> expected;
        for (int y = 0; y < rgba->h; ++y) {
            // Rows of a surface may be padded, so each is found through the pitch and only its
            // width times four bytes are copied.
            const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
            expected.insert(expected.end(), row, row + static_cast<size_t>(rgba->w) * 4u);
        }
        // The expected bytes are a copy by now, so both surfaces can be freed before the checks
        // below, which may leave the test early.
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
        std::string error;
        const auto decoded = decode(entry.path().string(), &error);
        ASSERT_TRUE(decoded) << entry.path() << ": " << error;
        EXPECT_EQ(decoded->rgba, expected) << entry.path();
        ++checked;
    }
    // Fails the test if the folder held no pictures, when the loop would have compared nothing.
    EXPECT_GT(checked, 0);
}

TEST_F(BackendTest, TextureOutlivesThePlatformThatDrewIt) {
    auto picture = Texture::Solid(4, 4, 0x00FF00FFu);
    auto* image = SceneManager::Instance().Root().AddChild<Image>("Green");
    image->Rect().Stretch();
    image->SetTexture(picture);
    {
        // The inner scope destroys the first platform, and its renderer with it, while the image
        // and its texture live on in the scene. The second platform must therefore not rely on
        // anything the first one uploaded.
        HeadlessPlatform first;
        GameLoop(first).RunFrames(1);
        EXPECT_EQ(first.PixelAt(10, 10), 0x00FF00FFu);
    }
    HeadlessPlatform second;
    GameLoop(second).RunFrames(1);
    EXPECT_EQ(second.PixelAt(10, 10), 0x00FF00FFu) << "uploaded again for the new renderer";
}

TEST_F(BackendTest, WindowedPlatformRunsOnTheDummyDriver) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    // SDL picks its video driver when video starts, so the variable has to be set before the
    // platform is built. The final 0 passed to setenv keeps a driver already chosen in the
    // environment.
    SdlPlatform platform;
    ASSERT_TRUE(platform.Ok());
    EXPECT_FALSE(platform.RendererName().empty());
    EXPECT_FALSE(platform.IsHeadless());
    DemoScene::Register();
    SceneManager::Instance().LoadImmediately(DemoScene::kName);
    GameLoop loop(platform);
    loop.Frame(1.0f / 60.0f);
    ASSERT_TRUE(loop.SaveScreenshot(File("window.png")));
    const auto shot = TextureStore::Instance().LoadFile(File("window.png"));
    ASSERT_TRUE(shot);
    // The window's real drawing size is asked of the platform instead of being assumed.
    EXPECT_EQ(shot->Width(), platform.TargetWidth());
    EXPECT_GT(DistinctColours(*shot), 10u);
}

}  // namespace
}  // namespace eng
