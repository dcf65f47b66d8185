/*
 * Checks the texture cache of ImagesManager against a fake store that stands behind its loader
 * function. A request turns name and folder into a path, asks the loader on a miss, and remembers
 * the result by name alone. The cache does not own the pictures: it remembers where a name was
 * found and loads it again once nobody holds the texture. The recorded loads and the log show
 * which requests reached the store.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "ui/ImagesManager.h"

namespace {

// A resource store that knows a few paths and records every load.
struct FakeStore {
    std::map<std::string, std::shared_ptr<eng::Texture>> files;
    std::vector<std::string> loads;

    void Add(const std::string& path) { files[path] = eng::Texture::Solid(2, 2, 0xffffffffu, path); }
    // The loader keeps a pointer to this store, so the store must outlive the manager and stay at
    // its address. The tests declare the store first for that reason.
    ImagesManager Manager() {
        return ImagesManager([this](const std::string& path) -> std::shared_ptr<eng::Texture> {
            // Recorded before the lookup, so failed loads count as well. The test for a missing
            // texture relies on this when it expects two loads.
            loads.push_back(path);
            auto it = files.find(path);
            return it == files.end() ? nullptr : it->second;
        });
    }
};

TEST(ImagesManagerTest, LoadsOnceFromTheFolderAndServesLaterRequestsFromTheCache) {
    FakeStore store;
    store.Add("Textures/Enemies/Rat");
    ImagesManager images = store.Manager();
    eng::LogCapture log;

    auto first = images.GetTexture("Rat", "Enemies");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(log.Contains("ImagesManager - Get texture for Rat from Resources folder Enemies", eng::LogLevel::Info));
    EXPECT_TRUE(log.Contains("ImagesManager - Loading texture for Rat from Resources folder Enemies", eng::LogLevel::Info));

    // Emptying the log makes the missing "Loading texture" line speak for the second request
    // alone.
    log.Clear();
    EXPECT_EQ(images.GetTexture("Rat", "Enemies"), first);
    EXPECT_TRUE(log.Contains("ImagesManager - Get texture for Rat"));
    EXPECT_FALSE(log.Contains("Loading texture"));
    EXPECT_EQ(store.loads, (std::vector<std::string>{"Textures/Enemies/Rat"}));
    ASSERT_EQ(images.GameTextures().size(), 1u);
    EXPECT_EQ(images.GameTextures()[0].name, "Rat");
}

TEST(ImagesManagerTest, CacheKeysByFileNameWhateverTheFolder) {
    FakeStore store;
    store.Add("Textures/Treasures/Potion");
    store.Add("Textures/Town/Potion");
    ImagesManager images = store.Manager();

    auto treasure = images.GetTexture("Potion", "Treasures");
    auto shop = images.GetTexture("Potion", "Town");
    // The store holds two separate textures here, so equal pointers prove that the second request
    // never looked in Town.
    EXPECT_EQ(shop, treasure);  // the texture loaded first
    EXPECT_EQ(store.loads.size(), 1u);
}

TEST(ImagesManagerTest, WithoutAFolderLoadsFromTheTexturesRoot) {
    FakeStore store;
    store.Add("Textures/exit");
    ImagesManager images = store.Manager();
    eng::LogCapture log;

    EXPECT_NE(images.GetTexture("exit", std::nullopt), nullptr);
    // No folder means no extra path segment: "exit" becomes "Textures/exit".
    EXPECT_EQ(store.loads, (std::vector<std::string>{"Textures/exit"}));
    EXPECT_TRUE(log.Contains("ImagesManager - Get texture for exit from Resources folder "));
}

TEST(ImagesManagerTest, MissingTextureIsLoggedAsAnErrorAndNotCachedSoALaterRequestTriesAgain) {
    FakeStore store;
    ImagesManager images = store.Manager();
    eng::LogCapture log;

    EXPECT_EQ(images.GetTexture("Ghost", "Enemies"), nullptr);
    EXPECT_TRUE(log.Contains("ImagesManager - Could not find texture Ghost in Resources folder Enemies",
                             eng::LogLevel::Error));
    // A failed load leaves no entry behind, otherwise the later request would be answered with the
    // old miss.
    EXPECT_TRUE(images.GameTextures().empty());

    store.Add("Textures/Enemies/Ghost");  // the picture turns up (a later asset load)
    EXPECT_NE(images.GetTexture("Ghost", "Enemies"), nullptr);
    EXPECT_EQ(store.loads.size(), 2u);
}

// A long session visits every dungeon: the cache must not be what keeps all their
// pictures alive once no screen shows them.
TEST(ImagesManagerTest, HoldsAPictureOnlyWhileSomeoneDoesAndReloadsItFromWhereItWasFound) {
    FakeStore store;
    store.Add("Textures/Enemies/Rat");
    store.Add("Textures/Town/Rat");
    ImagesManager images = store.Manager();
    // A weak pointer sees whether the texture is still alive without keeping it alive. By the end
    // of the block both the local pointer and the store have let go, so only the cache could still
    // hold it.
    std::weak_ptr<eng::Texture> watched;
    {
        auto rat = images.GetTexture("Rat", "Enemies");
        ASSERT_NE(rat, nullptr);
        watched = rat;
        store.files.clear();  // the store lets go too (as TextureStore does at a scene change)
    }
    EXPECT_TRUE(watched.expired()) << "the cache kept a picture nobody shows";

    store.Add("Textures/Enemies/Rat");
    store.Add("Textures/Town/Rat");
    eng::LogCapture log;
    auto again = images.GetTexture("Rat", "Town");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, store.files["Textures/Enemies/Rat"]) << "the name keeps the folder it was found in first";
    EXPECT_TRUE(log.Contains("Loading texture for Rat again"));
    EXPECT_EQ(images.GetTexture("Rat", "Enemies"), again);
    // Both loads went to Enemies although the second request named Town. The third request added
    // none, because the texture was still held by the test.
    EXPECT_EQ(store.loads, (std::vector<std::string>{"Textures/Enemies/Rat", "Textures/Enemies/Rat"}));
    ASSERT_EQ(images.GameTextures().size(), 1u);

    store.files.clear();
    // With the store emptied and the last holder gone, the next request has to load again, and
    // that load fails.
    again.reset();
    EXPECT_EQ(images.GetTexture("Rat", "Enemies"), nullptr) << "a file gone since is reported, not served stale";
    EXPECT_TRUE(log.Contains("Could not find texture Rat", eng::LogLevel::Error));
}

}  // namespace
