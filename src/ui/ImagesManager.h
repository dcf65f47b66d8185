#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Texture.h"

// The game's texture cache, owned by the game-state service for the whole run.
// It remembers where each name was found, but holds a picture only while
// something on screen does: a session that has seen every dungeon keeps the
// pictures of the current scene, not all it ever showed (eng::TextureStore lets
// the rest go at the next scene change, and a later request loads it again from
// the folder it was first found in).
//
//   auto rat = images.GetTexture("Rat", "Enemies");      // Textures/Enemies/Rat.png
//   auto exit = images.GetTexture("exit", std::nullopt); // Textures/exit.png
//
// Textures are cached by file name alone: the folder only says where to load from the
// first time, so two folders must not hold different pictures of the same name. A
// picture that cannot be found is logged as an error, not cached (a later request
// tries again), and the caller gets nullptr.
class ImagesManager {
public:
    // Loads the texture at a path under the assets folder; nullptr when it is missing.
    using Loader = std::function<std::shared_ptr<eng::Texture>(const std::string& path)>;

    struct Entry {
        std::string name;
        std::string path;                      // where the name was found first
        std::weak_ptr<eng::Texture> texture;  // empty once nobody holds the picture
    };

    // Loads through eng::TextureStore.
    ImagesManager();
    explicit ImagesManager(Loader loader);

    std::shared_ptr<eng::Texture> GetTexture(std::string_view fileName, std::optional<std::string_view> folder);

    // The names loaded so far, in loading order.
    const std::vector<Entry>& GameTextures() const { return _gameTextures; }

    // The path a texture is loaded from: "Textures/<folder>/<fileName>", or
    // "Textures/<fileName>" without a folder.
    static std::string TexturePath(std::string_view fileName, std::optional<std::string_view> folder);

private:
    Loader _loader;
    std::vector<Entry> _gameTextures;
    std::string _pathBuffer;
};
