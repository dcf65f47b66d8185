#pragma once
// A session script: the lines QA writes to replay a session or make screenshots.
//
//   wait SECONDS    game seconds (frames of the loop run meanwhile)
//   tap X Y         a tap at canvas units
//   tap NAME        the centre of the topmost visible element with that name
//   tap-if NAME     the same, skipped when there is none
//   key NAME        a key press
//   shot FILE.png   a screenshot of the current frame
//   quit            ends the session
//
// Blank lines and lines starting with "#" are ignored. The whole text is
// checked before anything runs, so a bad line is reported with its number and
// nothing of the session happens.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SessionScript {
 public:
  enum class Op { Wait, TapAt, TapName, TapIfName, Key, Shot, Quit };

  struct Command {
    Op op = Op::Quit;
    int line = 0;          // 1-based line of the script
    double seconds = 0.0;  // Wait
    float x = 0.0f;        // TapAt
    float y = 0.0f;
    std::string text;      // TapName, TapIfName, Key: the name; Shot: the file
  };

  // nullopt with "line N: reason" in *error when a line is bad.
  static std::optional<SessionScript> Parse(std::string_view text, std::string* error = nullptr);

  const std::vector<Command>& Commands() const { return _commands; }

  // Longest wait one line may ask for; keeps a typo from hanging a headless run.
  static constexpr double kMaxWaitSeconds = 3600.0;

 private:
  std::vector<Command> _commands;
};
