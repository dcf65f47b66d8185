#pragma once
// A ScriptHost over the running game: taps and keys go through the engine's
// input routing, screenshots through the frame loop.

#include "app/ScriptRunner.h"

namespace eng {
class GameLoop;
}

class GameScriptHost : public ScriptHost {
 public:
  explicit GameScriptHost(eng::GameLoop& loop) : _loop(loop) {}

  double GameTime() const override;
  double RealTime() const override;
  void TapAt(eng::Vec2 canvasPoint) override;
  bool TapNamed(const std::string& name) override;
  void Key(const std::string& name) override;
  bool Screenshot(const std::string& file, std::string* error) override;

 private:
  eng::GameLoop& _loop;
};
