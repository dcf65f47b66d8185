#pragma once
// The dungeon scene ("Dungeon"): one floor with its display, board and dialogs.

#include <functional>

#include "engine/scene/Node.h"

// Registers the scene's builder with the scene manager, the templates of the
// dialogs this part of the game owns, and the floor build that the game-state
// service runs when the scene has loaded. Call once at start-up.
void RegisterDungeonScene();

// Registers the templates of the message, portal, stairs, death, boss-kill and
// depth-event dialogs (also done by RegisterDungeonScene).
void RegisterDungeonPopups();

// Objects added to every floor after its display and board, below its dialogs
// (the developer panel, when the game runs with it). Empty: nothing is added.
void SetDungeonSceneExtras(std::function<void(eng::Node& root)> build);

// Builds the scene's objects under `root` (what the registered builder does).
void BuildDungeonScene(eng::Node& root);
