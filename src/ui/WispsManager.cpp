/*
 * Picks random wander points, using `next` as the memory between calls: each call moves it to
 * `current` and then draws a replacement.
 */
#include "ui/WispsManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

WispsManager::WispsManager(std::string name, std::vector<eng::Vec2> points)
    : Node(std::move(name)), destinations(std::move(points)) {}

eng::Vec2 WispsManager::GetNextDestination() {
    current = next;
    if (destinations.empty()) {
        eng::Log::Error("WispsManager - no destinations to wander to");
        return next;
    }
    // This check is what lets the loop below end. Points are compared by value, so a list holding
    // the same point three times counts as having no other.
    const bool anyOther = std::any_of(destinations.begin(), destinations.end(),
                                      [this](eng::Vec2 p) { return !(p == current); });
    if (!anyOther) {
        eng::Log::Warning("WispsManager - every destination is the current one; the wisps stay put");
        next = destinations.front();
        return next;
    }
    const int last = static_cast<int>(destinations.size()) - 1;
    // Redraws until the point differs from the current one.
    do {
        next = destinations[static_cast<size_t>(eng::Random::Cosmetic().Range(0, last))];
    } while (next == current);
    return next;
}
