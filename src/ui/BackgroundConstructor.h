#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/Node.h"

// Scatters random decorations over the dungeon background when it is created: each one
// a random template at a free spawn point, turned by a random angle, placed under the
// element named "Dungeon background components container".
class BackgroundConstructor : public eng::Node {
public:
    // A decoration template: makes a fresh decoration node.
    using Template = std::function<std::unique_ptr<eng::Node>()>;

    static constexpr const char* kContainerName = "Dungeon background components container";

    // spawnPoints are canvas positions. The decorations are placed at once (when created).
    BackgroundConstructor(std::string name, int numbersOfSpawns, std::vector<eng::Vec2> spawnPoints,
                          std::vector<Template> itemsToSpawn);

    int numbersOfSpawns = 0;
    std::vector<Template> itemsToSpawn;

    const std::vector<eng::Vec2>& PossibleSpawnPoints() const { return _possibleSpawnPoints; }
    const std::vector<bool>& UsedSpawnPoints() const { return _usedSpawnPoints; }

protected:
    void Awake() override;

private:
    // One placement; false when every point is taken.
    bool PlaceOne(eng::Node& container);
    eng::Node& FindContainer();

    std::vector<eng::Vec2> _possibleSpawnPoints;
    std::vector<bool> _usedSpawnPoints;
};
