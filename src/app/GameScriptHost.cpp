/*
 * Carries out a session script's steps on the running game by passing them to the engine's clock,
 * input and frame loop, logging what each tap hit.
 */
#include "app/GameScriptHost.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/ui/GameLoop.h"
#include "engine/ui/Input.h"
#include "engine/ui/SceneDrawer.h"

double GameScriptHost::GameTime() const { return eng::Time::GameTime(); }

double GameScriptHost::RealTime() const { return eng::Time::RealTime(); }

void GameScriptHost::TapAt(eng::Vec2 canvasPoint) {
  eng::Node* hit = eng::Input::Tap(canvasPoint);
  eng::Log::Info("Script - tap " + std::to_string(canvasPoint.x) + " " + std::to_string(canvasPoint.y) + ": " +
                 (hit ? hit->Name() : std::string("nothing")));
}

// False means no element of that name was found. True does not promise that the element took the
// tap: its centre is tapped like any other point, and the log names what was hit.
bool GameScriptHost::TapNamed(const std::string& name) {
  // Elements made since the last frame have no place on the canvas yet.
  eng::SceneDrawer::ApplySceneLayouts();
  eng::Node* target = eng::Input::FindTopmostByName(name);
  if (target == nullptr) return false;
  eng::Node* hit = eng::Input::Tap(target->CanvasCenter());
  eng::Log::Info("Script - tap " + name + ": " + (hit ? hit->Name() : std::string("nothing")));
  return true;
}

void GameScriptHost::Key(const std::string& name) { eng::Input::Key(name); }

// The loop reports only success or failure, so the text points to the log; `error` may be null.
bool GameScriptHost::Screenshot(const std::string& file, std::string* error) {
  if (_loop.SaveScreenshot(file)) return true;
  if (error) *error = "see the log";
  return false;
}
