// Pictures by path: the path rules, and a store without a platform that says
// so once instead of once per picture.

#include "engine/ui/TextureStore.h"

#include <gtest/gtest.h>

#include <string>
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
    };
    for (const auto& [relative, absolute] : cases) {
        asked_.clear();
        EXPECT_NE(store().Load(relative), nullptr) << relative;
        EXPECT_EQ(asked_, std::vector<std::string>{absolute}) << relative;
    }
    LogCapture log;
    for (const char* refused : {"/etc/passwd", "../outside", "Textures/../../outside", ""}) {
        asked_.clear();
        EXPECT_EQ(store().Load(refused), nullptr) << refused;
        EXPECT_TRUE(asked_.empty()) << refused;
    }
    EXPECT_EQ(Count(log, "Texture path refused"), 4);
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

}  // namespace
}  // namespace eng
