/*
 * Places the decorations once, on Awake. It finds the container, then makes one placement per
 * requested spawn, with a list of used flags running parallel to the spawn points so that no point
 * is taken twice.
 */
#include "ui/BackgroundConstructor.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

BackgroundConstructor::BackgroundConstructor(std::string name, int spawns, std::vector<eng::Vec2> spawnPoints,
                                             std::vector<Template> items)
    : Node(std::move(name)),
      numbersOfSpawns(spawns),
      itemsToSpawn(std::move(items)),
      _possibleSpawnPoints(std::move(spawnPoints)) {}

// Climbs to the root of the tree and searches from there, so the container may sit in any branch.
// When none is found, the decorations become children of this node.
eng::Node& BackgroundConstructor::FindContainer() {
    eng::Node* top = this;
    while (top->Parent()) top = top->Parent();
    if (top->Name() == kContainerName) return *top;
    if (eng::Node* found = top->Find(kContainerName)) return *found;
    eng::Log::Warning(std::string("BackgroundConstructor - no element named \"") + kContainerName +
                      "\"; decorations go under " + Name());
    return *this;
}

void BackgroundConstructor::Awake() {
    _usedSpawnPoints.assign(_possibleSpawnPoints.size(), false);
    if (numbersOfSpawns <= 0) return;
    if (_possibleSpawnPoints.empty() || itemsToSpawn.empty()) {
        eng::Log::Warning("BackgroundConstructor - nothing to place: no spawn points or no decorations");
        return;
    }
    eng::Node& container = FindContainer();
    for (int i = 0; i < numbersOfSpawns; ++i) PlaceOne(container);
}

bool BackgroundConstructor::PlaceOne(eng::Node& container) {
    auto& random = eng::Random::Cosmetic();
    const int count = static_cast<int>(_possibleSpawnPoints.size());
    int index = random.Range(0, count - 1);
    int steps = 0;
    // Walks on from the random start to the next free point, wrapping at the end: with 5 points
    // and 3 and 4 taken, a start at 3 ends at 0. The step count ends the walk once all points have
    // been tried.
    while (_usedSpawnPoints[static_cast<size_t>(index)]) {
        index = (index + 1) % count;
        if (++steps >= count) return false;  // every point is taken: skip this placement
    }
    const Template& make = itemsToSpawn[static_cast<size_t>(random.Range(0, static_cast<int>(itemsToSpawn.size()) - 1))];
    const int angle = random.Range(-44, 129);
    std::unique_ptr<eng::Node> made = make ? make() : nullptr;
    if (!made) {
        eng::Log::Warning("BackgroundConstructor - a decoration template made nothing");
        // The point is not marked as used, so a later placement can still take it.
        return true;
    }
    eng::Node* item = container.AddChild(std::move(made));
    item->Rect().anchoredPosition = item->AnchoredPositionFor(_possibleSpawnPoints[static_cast<size_t>(index)]);
    item->Rect().rotation = static_cast<float>(angle);
    _usedSpawnPoints[static_cast<size_t>(index)] = true;
    return true;
}
