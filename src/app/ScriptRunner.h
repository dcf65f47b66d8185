#pragma once
// Plays a SessionScript against a running game, one step before each frame, so
// the same runner drives a window and a headless loop (and tests with a fake host).

#include <string>

#include "app/SessionScript.h"
#include "engine/scene/Math.h"

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual double GameTime() const = 0;
  virtual double RealTime() const = 0;
  virtual void TapAt(eng::Vec2 canvasPoint) = 0;
  // Taps the centre of the topmost visible element with that name; false when there is none.
  virtual bool TapNamed(const std::string& name) = 0;
  virtual void Key(const std::string& name) = 0;
  // False, with a reason in *error, when the file cannot be written.
  virtual bool Screenshot(const std::string& file, std::string* error) = 0;
};

class ScriptRunner {
 public:
  ScriptRunner(SessionScript script, ScriptHost& host);

  // Runs the commands that are due, up to the next wait; call before every frame.
  void BeforeFrame();

  bool Finished() const { return _finished; }
  bool Failed() const { return !_error.empty(); }
  // "line N: reason" of the command that failed.
  const std::string& Error() const { return _error; }
  // The script ended with "quit".
  bool QuitAsked() const { return _quit; }

 private:
  bool WaitIsOver() const;
  void Fail(const SessionScript::Command& c, const std::string& why);

  SessionScript _script;
  ScriptHost& _host;
  std::size_t _next = 0;
  bool _waiting = false;
  double _waitSeconds = 0.0;
  double _waitGameStart = 0.0;
  double _waitRealStart = 0.0;
  bool _finished = false;
  bool _quit = false;
  std::string _error;
};
