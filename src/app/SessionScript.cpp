/*
 * Turns script text into a list of commands, or into one error naming the first bad line. Parse
 * cuts the text at newlines, trims each line, splits it into words and picks the command by the
 * first word. Trim and Words return views into the caller's text, so nothing they yield may
 * outlive it. The commands are handed out only after every line has passed.
 */
#include "app/SessionScript.h"

#include <charconv>
#include <cctype>
#include <cmath>

namespace {

// Carriage returns count as blank here, so scripts with Windows line ends parse the same.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    // The test skips the empty word that trailing blanks would otherwise add.
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// Far beyond any canvas, and well inside float.
constexpr double kMaxCoordinate = 1000000.0;

// The whole word must be a number: "12s" stops short of the end and is refused. from_chars also
// reads "inf" and "nan", which the isfinite test turns away.
std::optional<double> Number(std::string_view word) {
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Quoted(std::string_view word) {
  std::string q = "\"";
  q += word;
  q += '"';
  return q;
}

bool EndsWithPng(std::string_view file) {
  // A bare ".png" has no name before the extension and is refused.
  if (file.size() <= 4) return false;
  std::string ext(file.substr(file.size() - 4));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png";
}

}  // namespace

std::optional<SessionScript> SessionScript::Parse(std::string_view text, std::string* error) {
  SessionScript script;
  int lineNumber = 0;
  std::size_t pos = 0;
  // The comparison includes text.size() so that empty text, or the stretch after a final newline,
  // still goes through one pass, where the end test leaves the loop.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;

    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') {
      if (end == text.size()) break;
      continue;
    }

    auto fail = [&](const std::string& why) -> std::optional<SessionScript> {
      if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
      return std::nullopt;
    };

    // The line is trimmed and not empty, so there is at least one word and it starts at the line's
    // first character; the cut for rest relies on both.
    const auto words = Words(line);
    const std::string_view verb = words.front();
    // Everything after the verb, for names that may hold spaces.
    const std::string_view rest = Trim(line.substr(verb.size()));
    Command c;
    c.line = lineNumber;

    if (verb == "wait") {
      if (words.size() != 2) return fail("wait takes one number of seconds");
      const auto seconds = Number(words[1]);
      if (!seconds || *seconds < 0.0) return fail(Quoted(words[1]) + " is not a number of seconds");
      if (*seconds > kMaxWaitSeconds) return fail("waits are limited to 3600 seconds");
      c.op = Op::Wait;
      c.seconds = *seconds;
    } else if (verb == "tap" || verb == "tap-if") {
      if (rest.empty()) return fail(std::string(verb) + " needs X Y or the name of an element");
      // "tap 10 20" is a pair, "tap Old Door" a name, and "tap 10 20 30" or "tap 10 x" an error
      // further down.
      const bool coordinates = words.size() == 3 && Number(words[1]) && Number(words[2]);
      if (coordinates && (std::fabs(*Number(words[1])) > kMaxCoordinate || std::fabs(*Number(words[2])) > kMaxCoordinate)) {
        return fail("tap X Y takes coordinates within -1000000 to 1000000");
      }
      if (coordinates && verb == "tap") {
        c.op = Op::TapAt;
        c.x = static_cast<float>(*Number(words[1]));
        c.y = static_cast<float>(*Number(words[2]));
      } else if (coordinates) {
        return fail("tap-if takes the name of an element, not coordinates");
      } else {
        // One word is always a name, digits or not (the board's cells are "00" to "39"); a number
        // followed by more words is a coordinate pair gone wrong.
        if (words.size() > 2 && Number(words[1])) return fail(std::string(verb) + " X Y takes exactly two numbers");
        c.op = verb == "tap" ? Op::TapName : Op::TapIfName;
        c.text = std::string(rest);
      }
    } else if (verb == "key") {
      if (words.size() != 2) return fail("key takes one key name");
      c.op = Op::Key;
      c.text = std::string(words[1]);
    } else if (verb == "shot") {
      if (rest.empty()) return fail("shot needs a file name");
      if (!EndsWithPng(rest)) return fail("shot writes PNG files: the name must end in .png");
      c.op = Op::Shot;
      c.text = std::string(rest);
    } else if (verb == "quit") {
      if (words.size() != 1) return fail("quit takes nothing");
      c.op = Op::Quit;
    } else {
      return fail("unknown command " + Quoted(verb));
    }
    script._commands.push_back(std::move(c));
    if (end == text.size()) break;
  }
  return script;
}
