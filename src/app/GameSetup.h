#pragma once
// How the game is put together at start-up: which scenes exist and which
// long-lived services are created with the first scene.

#include <string>

class GameSetup {
 public:
  // The scene the game opens with.
  static std::string FirstScene();
  // Registers every scene of the game (and the engine's demo scene).
  static void RegisterScenes();
  // Loads `scene` at once and creates the services that live across scenes.
  // False, with the reason in *error, when the scene is unknown.
  static bool Start(const std::string& scene, std::string* error);
};
