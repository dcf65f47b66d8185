/*
 * Converts between a list of strings and one comma-separated text; the pointer overloads treat
 * null as empty and hand the rest to the other overloads.
 */
#include "data/StringExtensions.h"

namespace Utilities {

std::string StringExtensions::ToCSV(const std::vector<std::string>* list) { return list ? ToCSV(*list) : std::string(); }

std::string StringExtensions::ToCSV(const std::vector<std::string>& list) {
  std::string text;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ',';
    text += list[i];
  }
  return text;
}

std::vector<std::string> StringExtensions::ToListFromCSV(const std::string* text) {
  return text ? ToListFromCSV(std::string_view(*text)) : std::vector<std::string>();
}

std::vector<std::string> StringExtensions::ToListFromCSV(std::string_view text) {
  std::vector<std::string> items;
  // Without this return the loop would give one empty item instead of none.
  if (text.empty()) return items;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find(',', start);
    if (at == std::string_view::npos) {
      // The last item has no comma after it: "a,b," ends here with an empty third item.
      items.emplace_back(text.substr(start));
      return items;
    }
    items.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace Utilities
