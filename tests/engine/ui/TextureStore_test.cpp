// Pictures by path: the path rules, and a store without a platform that says
// so once instead of once per picture.

#include "engine/ui/TextureStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

class TextureStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = store().CurrentDecoder();
        assets_ = App::AssetsFolder();
        App::SetAssetsFolder("/assets");
        store().SetDecoder(nullptr);
        store().Clear();
    }
    void TearDown() override {
        store().Clear();
        store().SetDecoder(saved_);
        App::SetAssetsFolder(assets_);
    }
    static TextureStore& store() { return TextureStore::Instance(); }
    static int Count(const LogCapture& log, const std::string& needle) {
        int n = 0;
        for (const auto& e : log.Entries()) n += e.text.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }
    // Records the absolute paths the decoder is asked for.
    void UseRecordingDecoder() {
        store().SetDecoder([this](const std::string& path, std::string*) -> std::optional<TextureStore::Decoded> {
            asked_.push_back(path);
            return TextureStore::Decoded{1, 1, {255, 255, 255, 255}};
        });
    }
    std::vector<std::string> asked_;

private:
    TextureStore::Decoder saved_;
    std::string assets_;
};

TEST_F(TextureStoreTest, PathsResolveUnderTheAssetsFolderWithPngImplied) {
    UseRecordingDecoder();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Textures/Rat", "/assets/Textures/Rat.png"},
        {"Textures/Rat.jpg", "/assets/Textures/Rat.jpg"},
        {"Textures/.hidden", "/assets/Textures/.hidden.png"},
        {"Text.ures/Rat", "/assets/Text.ures/Rat.png"},
        {"a..b/c", "/assets/a..b/c.png"},
        {"..a/b..", "/assets/..a/b.."},
        {".../x/...", "/assets/.../x/..."},
    };
    for (const auto& [relative, absolute] : cases) {
        asked_.clear();
        EXPECT_NE(store().Load(relative), nullptr) << relative;
        EXPECT_EQ(asked_, std::vector<std::string>{absolute}) << relative;
    }
    LogCapture log;
    for (const char* refused : {"/etc/passwd", "../outside", "Textures/../../outside", "", "Textures/..", "..", "a/.../../b"}) {
        asked_.clear();
        EXPECT_EQ(store().Load(refused), nullptr) << refused;
        EXPECT_TRUE(asked_.empty()) << refused;
    }
    EXPECT_EQ(Count(log, "Texture path refused"), 7);
}

TEST_F(TextureStoreTest, WithoutADecoderTheMissingPlatformIsReportedOnce) {
    LogCapture log;
    for (const char* path : {"Textures/Rat", "Textures/Bat", "Textures/Rat", "Textures/Crow"}) {
        EXPECT_EQ(store().Load(path), nullptr) << path;
    }
    EXPECT_EQ(Count(log, "no image decoder"), 1);
    // A refused path is still its own fault.
    EXPECT_EQ(store().Load("../outside"), nullptr);
    EXPECT_EQ(Count(log, "Texture path refused"), 1);

    // A platform that starts later loads what failed before.
    UseRecordingDecoder();
    EXPECT_NE(store().Load("Textures/Rat"), nullptr);
    EXPECT_EQ(asked_, std::vector<std::string>{"/assets/Textures/Rat.png"});

    // Losing it again is reported again, once.
    store().SetDecoder(nullptr);
    store().Clear();
    EXPECT_EQ(store().Load("Textures/Bat"), nullptr);
    EXPECT_EQ(store().Load("Textures/Crow"), nullptr);
    EXPECT_EQ(Count(log, "no image decoder"), 2);
}

// A screen asks for a prefetched picture its decoding thread has not started on
// (it is busy with others queued ahead): the frame thread decodes it itself rather
// than wait for all of them. What nobody asked for and no thread started is never
// decoded once let go.
TEST_F(TextureStoreTest, APictureAskedForBeforeItsThreadGotToItIsDecodedOnTheFrameThread) {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::vector<std::pair<std::string, std::thread::id>> decoded;
    // The bound only keeps a broken store from hanging the suite: all held pictures
    // go at once when it passes.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    store().SetDecoder([&](const std::string& path, std::string*) -> std::optional<TextureStore::Decoded> {
        std::unique_lock lock(mutex);
        // Held until the test lets go.
        if (path.find("Slow") != std::string::npos) opened.wait_until(lock, bound, [&] { return open; });
        decoded.emplace_back(path, std::this_thread::get_id());
        return TextureStore::Decoded{1, 1, {255, 255, 255, 255}};
    });
    // More held pictures than there are decoding threads, so every thread is busy.
    std::vector<std::string> paths;
    for (int i = 0; i < 8; ++i) paths.push_back("Textures/Slow" + std::to_string(i));
    paths.push_back("Textures/Wanted");
    paths.push_back("Textures/Unwanted");
    store().Prefetch(paths);

    ASSERT_NE(store().Load("Textures/Wanted"), nullptr);
    {
        std::lock_guard lock(mutex);
        ASSERT_FALSE(decoded.empty());
        EXPECT_EQ(decoded.back().first, "/assets/Textures/Wanted.png");
        EXPECT_EQ(decoded.back().second, std::this_thread::get_id());
        for (const auto& entry : decoded) EXPECT_EQ(entry.first.find("Slow"), std::string::npos) << entry.first;
    }
    store().ReleaseUnused();
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    opened.notify_all();
    store().WaitIdle();
    std::lock_guard lock(mutex);
    for (const auto& entry : decoded) {
        const std::string& path = entry.first;
        EXPECT_EQ(path.find("Unwanted"), std::string::npos) << "let go unasked, yet decoded";
        EXPECT_EQ(std::count_if(decoded.begin(), decoded.end(), [&](const auto& d) { return d.first == path; }), 1) << path;
    }
    // The held ones that a thread had started finish; the rest were never started.
    EXPECT_LT(decoded.size(), paths.size());
}

}  // namespace
}  // namespace eng
