/*
 * Steps through a parsed script, carrying out commands on the host until a wait, a failure, a quit
 * or the end stops it. BeforeFrame is the one driver: it keeps its place in _next between frames
 * and asks WaitIsOver whether a pending wait still blocks. Once _finished is set, further calls do
 * nothing.
 */
#include "app/ScriptRunner.h"

#include <utility>

#include "engine/core/Log.h"

namespace {
// Frames step game time in floats; a wait of 1 s must not need a 61st frame.
constexpr double kTimeSlack = 1e-4;
}  // namespace

ScriptRunner::ScriptRunner(SessionScript script, ScriptHost& host) : _script(std::move(script)), _host(host) {
  _finished = _script.Commands().empty();
}

bool ScriptRunner::WaitIsOver() const {
  const double game = _host.GameTime() - _waitGameStart;
  // Sixty float steps may add up to only 0.99995 s; with the slack of 0.0001 that still ends a 1 s
  // wait.
  if (game + kTimeSlack >= _waitSeconds) return true;
  // With the game clock stopped (time scale 0) a wait counts real time, so a
  // paused game cannot hang the session.
  const double real = _host.RealTime() - _waitRealStart;
  return game <= 0.0 && real + kTimeSlack >= _waitSeconds;
}

void ScriptRunner::Fail(const SessionScript::Command& c, const std::string& why) {
  _error = "line " + std::to_string(c.line) + ": " + why;
  _finished = true;
  eng::Log::Error("Script - " + _error);
}

void ScriptRunner::BeforeFrame() {
  if (_finished) return;
  if (_waiting) {
    if (!WaitIsOver()) return;
    _waiting = false;
  }
  const auto& commands = _script.Commands();
  while (_next < commands.size()) {
    // The index moves on before the command runs, so after a wait the next call resumes with the
    // command behind it.
    const SessionScript::Command& c = commands[_next++];
    switch (c.op) {
      case SessionScript::Op::Wait:
        // This break leaves only the switch, so a zero wait costs no frame.
        if (c.seconds <= 0.0) break;
        _waiting = true;
        _waitSeconds = c.seconds;
        _waitGameStart = _host.GameTime();
        _waitRealStart = _host.RealTime();
        return;
      case SessionScript::Op::TapAt:
        _host.TapAt({c.x, c.y});
        break;
      case SessionScript::Op::TapName:
        if (!_host.TapNamed(c.text)) {
          Fail(c, "no visible element named \"" + c.text + "\"");
          return;
        }
        break;
      case SessionScript::Op::TapIfName:
        if (!_host.TapNamed(c.text)) eng::Log::Info("Script - line " + std::to_string(c.line) + ": no \"" + c.text + "\", going on");
        break;
      case SessionScript::Op::Key:
        _host.Key(c.text);
        break;
      case SessionScript::Op::Shot: {
        std::string why;
        if (!_host.Screenshot(c.text, &why)) {
          Fail(c, "cannot write the screenshot " + c.text + (why.empty() ? "" : ": " + why));
          return;
        }
        break;
      }
      case SessionScript::Op::Quit:
        _quit = true;
        _finished = true;
        return;
    }
  }
  _finished = true;
}
