// Every picture the game asks for by name must be in the assets folder, at the size the
// screens lay it out with, and pictures that share a name across folders must be the
// same picture (the texture cache keys by name alone).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/EEnemyType.h"
#include "data/EnumNames.h"
#include "data/Identifiers.h"
#include "data/TownBuildingType.h"
#include "data/TownItemsRoot.h"
#include "engine/backend/sdl/SdlServices.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextureStore.h"
#include "ui/ImagesManager.h"

namespace fs = std::filesystem;

namespace {

// GH_TEST_ASSETS must be defined when this file is compiled.
const fs::path kAssets = GH_TEST_ASSETS;

struct Size {
    int width = 0;
    int height = 0;
};

std::optional<std::string> ReadFile(const fs::path& path) {
    // Binary mode keeps the bytes unchanged on every platform, which both the comparison of
    // pictures and the font check need. A file that cannot be opened gives nullopt, while an empty
    // one gives an empty string.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Width and height from a PNG's header; nullopt for anything that is not a PNG.
std::optional<Size> PngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The first 24 bytes are enough: 8 of signature, 4 of chunk length, 4 of chunk type, then 4
    // each for width and height. A shorter file fails the read and gives nullopt.
    std::string header(24, '\0');
    if (!in.read(header.data(), 24)) return std::nullopt;
    const std::optional<std::string> bytes = header;
    static const std::string signature = "\x89PNG\r\n\x1a\n";
    if (!bytes || bytes->size() < 24 || bytes->compare(0, 8, signature) != 0 || bytes->compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    auto be32 = [&](size_t at) {
        int v = 0;
        // PNG stores numbers with the highest byte first. Bytes 0, 0, 1, 0x80 build up as 0, 0, 1
        // and then 256 + 128 = 384. The cast matters for bytes from 0x80 up, which a signed char
        // would turn negative and so spoil the higher bits.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>((*bytes)[at + i]);
        return v;
    };
    return Size{be32(16), be32(20)};
}

// A picture the game asks for, with the size in pixels its file must have. An empty folder means
// that it lies directly under the textures root.
struct Picture {
    std::string name;
    std::optional<std::string> folder;
    int width;
    int height;
};

// Adds one picture per entry of the enum, named after the entry plus the suffix. "None" stands for
// no choice and has no picture. The suffix lets one enum name several sets, such as the dungeon
// backgrounds and their "Wall" pictures in the same folder.
template <class E>
void AddAll(std::vector<Picture>& out, const std::string& folder, int w, int h, const std::string& suffix = "") {
    for (const auto& [value, name] : EnumEntriesOf<E>()) {
        if (name == "None") continue;
        out.push_back({std::string(name) + suffix, folder, w, h});
    }
}

// The lists taken from enums grow with the enum, so a new enemy without a picture fails the test.
// Names written out here have to be kept in step with the code by hand.
std::vector<Picture> EveryNamedPicture() {
    std::vector<Picture> all;
    AddAll<EnemyDataIdentifier>(all, "Enemies", 256, 256);
    AddAll<DungeonDataIdentifier>(all, "Dungeons", 1080, 1920);
    AddAll<DungeonDataIdentifier>(all, "Dungeons", 256, 256, "Wall");
    AddAll<TreasureDataIdentifier>(all, "Treasures", 256, 256);
    AddAll<ScrollDataIdentifier>(all, "Scrolls", 256, 256);
    AddAll<DepthEventDataIdentifier>(all, "DepthEvents", 256, 256);
    AddAll<TownItemsRoot>(all, "Town", 256, 256);
    AddAll<TownBuildingType>(all, "Town", 384, 384);
    AddAll<EnemySkillsDataIdentifier>(all, "UI/Skills", 160, 160);
    AddAll<EEnemyType>(all, "UI/AttackTypes", 160, 160);
    AddAll<DungeonDataIdentifier>(all, "UI/Map", 384, 384, "Map");
    all.push_back({"HiddenAttack", "UI/AttackTypes", 160, 160});
    // The upper bound is included, so this adds fifteen swords, 0 to 14.
    for (int i = 0; i <= 14; ++i) all.push_back({"Sword_" + std::to_string(i), "Swords", 256, 256});
    int talents = 0;
    // Talent pictures are numbered rather than named after their entry, so only the count matters.
    // "None" is left out, and the numbers run from 0 to one below the count.
    for (const auto& entry : EnumEntriesOf<TalentsDataIdentifier>()) talents += entry.second == "None" ? 0 : 1;
    for (int i = 0; i < talents; ++i) all.push_back({"Talent_" + std::to_string(i), "UI/Talents", 256, 256});
    for (const char* name : {"entrance", "exit", "quest", "bomb", "toxicGas", "thief", "fog", "fogVolcano",
                             "fogTheHauntedHouse", "fogTheCaves", "fogThePrisons", "fogTheAbyss"})
        all.push_back({name, std::nullopt, 256, 256});
    for (const char* name : {"TapNone", "TapSkull", "TapCoin", "TapNugget", "TapGem"})
        all.push_back({name, "UI/TapTap", 256, 256});
    for (const char* name : {"Lock", "Skull", "Cross", "Heart", "ShieldIcon", "SwordIcon", "PotionIcon", "TonicIcon",
                             "PortalStone", "CoinIcon", "Close", "Positive", "Negative", "Frozen"})
        all.push_back({name, "UI", 128, 128});
    for (const char* name : {"ScrollButton", "Settings", "SoundOn", "SoundOff", "MusicOn", "MusicOff"})
        all.push_back({name, "UI", 160, 160});
    all.push_back({"TileFrame", "UI", 256, 256});
    all.push_back({"Button", "UI", 480, 160});
    all.push_back({"ButtonPressed", "UI", 480, 160});
    all.push_back({"Panel", "UI", 768, 768});
    all.push_back({"CardBack", "UI", 256, 352});
    all.push_back({"Logo", "UI", 512, 512});
    all.push_back({"TitleBackground", "UI", 1080, 1920});
    all.push_back({"Spark", "UI/Particles", 64, 64});
    all.push_back({"Smoke", "UI/Particles", 128, 128});
    all.push_back({"Glow", "UI/Particles", 128, 128});
    return all;
}

TEST(PicturesTest, EveryPictureTheGameNamesIsAPngOfItsLayoutSize) {
    const auto pictures = EveryNamedPicture();
    // Guards against enum tables that come back empty, which would let the loop below pass with
    // little to check.
    EXPECT_GT(pictures.size(), 150u);
    for (const Picture& p : pictures) {
        // The path comes from ImagesManager itself, so the test looks where the game would look.
        // Only the extension is added here.
        const fs::path file = kAssets / (ImagesManager::TexturePath(p.name, p.folder) + ".png");
        const auto size = PngSize(file);
        if (!size) {
            ADD_FAILURE() << "missing or not a PNG: " << file;
            // Goes on after a failure so that one run lists every bad file, and skips the size
            // checks, which have no size to read.
            continue;
        }
        EXPECT_EQ(size->width, p.width) << file;
        EXPECT_EQ(size->height, p.height) << file;
    }
}

TEST(PicturesTest, SameNameInTwoFoldersIsTheSamePicture) {
    // Groups the files by name without folder or extension, which is the key the texture cache
    // uses.
    std::map<std::string, std::vector<fs::path>> byName;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / "Textures")) {
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            byName[entry.path().stem().string()].push_back(entry.path());
    }
    int shared = 0;
    for (const auto& [name, files] : byName) {
        if (files.size() < 2) continue;
        ++shared;
        // Comparing each file with the first is enough, since files equal to the first are equal
        // to each other. The bytes must match, so the same image encoded in another way counts as
        // different.
        const auto first = ReadFile(files[0]);
        for (size_t i = 1; i < files.size(); ++i)
            EXPECT_EQ(ReadFile(files[i]), first) << files[0] << " and " << files[i] << " differ";
    }
    // Without at least one shared name the loop would have compared nothing.
    EXPECT_GT(shared, 0);  // potions, tonics, shields, stones and the five bosses are shared
}

TEST(PicturesTest, BackgroundsStaySmallAndBothFontsAreTrueType) {
    for (const auto& [value, name] : EnumEntriesOf<DungeonDataIdentifier>()) {
        if (name == "None") continue;
        const fs::path file = kAssets / "Textures" / "Dungeons" / (std::string(name) + ".png");
        // Must be an ASSERT, because file_size throws when the file does not exist.
        ASSERT_TRUE(fs::exists(file)) << file;
        // The limit is 400 KiB, or 409600 bytes, per background.
        EXPECT_LT(fs::file_size(file), 400u * 1024u) << file;
    }
    for (const char* font : {"Title.ttf", "Body.ttf"}) {
        const auto bytes = ReadFile(kAssets / "fonts" / font);
        ASSERT_TRUE(bytes && bytes->size() > 1000) << font;
        // The length is given because the expected tag begins with a zero byte; built from the
        // literal alone, the string would be empty. These four bytes open a font with TrueType
        // outlines.
        EXPECT_EQ(bytes->substr(0, 4), std::string("\0\1\0\0", 4)) << font;
    }
    EXPECT_TRUE(fs::exists(kAssets / "CREDITS"));
}

// The shipped files go through the real decoder: palette PNGs with transparency come out
// as RGBA with see-through corners and an opaque middle.
TEST(PicturesTest, TextureCacheLoadsShippedPicturesThroughTheResourceStore) {
    eng::InstallSdlServices();
    const std::string previous = eng::App::AssetsFolder();
    eng::App::SetAssetsFolder(kAssets);
    // Pictures cached earlier must not answer for the shipped files, so the store starts empty and
    // has to decode them from the folder just set.
    eng::TextureStore::Instance().Clear();
    ImagesManager images;

    auto rat = images.GetTexture("Rat", "Enemies");
    ASSERT_NE(rat, nullptr);
    EXPECT_EQ(rat->Width(), 256);
    EXPECT_EQ(rat->AlphaAt(0, 0), 0);        // outside the rounded frame
    EXPECT_EQ(rat->AlphaAt(128, 128), 255);  // the tile itself
    auto frame = images.GetTexture("TileFrame", "UI");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->AlphaAt(128, 128), 0);  // a frame to lay over a cell: open inside

    eng::LogCapture log;
    EXPECT_EQ(images.GetTexture("NoSuchCreature", "Enemies"), nullptr);
    EXPECT_TRUE(log.Contains("ImagesManager - Could not find texture NoSuchCreature in Resources folder Enemies",
                             eng::LogLevel::Error));

    // Drops the pictures read from this folder before the earlier folder is put back, so later
    // users of the shared store load their own.
    eng::TextureStore::Instance().Clear();
    eng::App::SetAssetsFolder(previous);
}

// Numbers are set in lining figures in both faces: every digit stands on the
// baseline and reaches well above the small letters (old-style figures make a
// coin "0" look like an "o" and let a "3" hang below the line).
TEST(PicturesTest, DigitsAreLiningFiguresInBothFaces) {
    eng::InstallSdlServices();
    const std::string previous = eng::App::AssetsFolder();
    eng::App::SetAssetsFolder(kAssets);
    // Top and bottom ink rows of one string's raster.
    auto ink = [](eng::Font& font, const std::string& text) {
        auto raster = font.Raster(text, 120);
        int top = -1, bottom = -1;
        // Testing the raster in the loop condition means that a missing one skips the scan and
        // leaves both rows at -1.
        for (int y = 0; raster && y < raster->Height(); ++y) {
            for (int x = 0; x < raster->Width(); ++x) {
                // The threshold ignores faint pixels from edge smoothing, which would otherwise
                // stretch the measured height.
                if (raster->AlphaAt(x, y) > 96) {
                    if (top < 0) top = y;
                    bottom = y;
                    // One inked pixel settles the row. The top is set only once while the bottom
                    // is overwritten by each inked row, so it ends on the lowest.
                    break;
                }
            }
        }
        return std::pair{top, bottom};
    };
    for (const char* face : {"fonts/Body.ttf", "fonts/Title.ttf"}) {
        auto font = eng::FontStore::Instance().Get(face);
        ASSERT_NE(font, nullptr) << face;
        // A capital H stands flat on the baseline, so its lowest ink row serves as the baseline
        // and its highest as the capital height.
        const auto [capTop, baseline] = ink(*font, "H");
        const auto [smallTop, smallBottom] = ink(*font, "x");
        // Rows count downwards, so a larger number is lower on the page. The x must start below
        // the top of the H, or the midpoint used for the digits would separate nothing.
        ASSERT_GT(smallTop, capTop) << face;
        for (char digit = '0'; digit <= '9'; ++digit) {
            const auto [top, bottom] = ink(*font, std::string(1, digit));
            // A digit has to start above the halfway row between capitals and small letters. With
            // tops at 20 and 44, for example, that means above row 32.
            EXPECT_LT(top, (capTop + smallTop) / 2) << face << " '" << digit << "' is no taller than an x";
            // Four rows of slack allow for round digits, which commonly dip slightly below the
            // baseline.
            EXPECT_LE(bottom, baseline + 4) << face << " '" << digit << "' hangs below the line";
        }
    }
    eng::App::SetAssetsFolder(previous);
}

}  // namespace
