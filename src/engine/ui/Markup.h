#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

namespace eng {

// One stretch of label text with the same look. Colour and size are relative to
// the label: no colour means "the label's own colour", sizeScale multiplies the
// label's font size. A line break is its own span with empty text.
struct MarkupSpan {
    std::string text;
    std::optional<Color> color;
    float sizeScale = 1.0f;
    bool lineBreak = false;

    bool operator==(const MarkupSpan&) const = default;
};

// The small tag language of labels:
//   <color=#rrggbb> ... </color>, <color=#rrggbbaa> ... </color>  (quotes around the value allowed)
//   <size=NNN%> ... </size>   (percent of the label's size, not of the enclosing size tag)
//   a newline character, or the two characters backslash and n, break the line.
// Tags nest; a closing tag ends the innermost open tag of its kind. Anything that is
// not a well-formed known tag (unknown names, bad values, a '<' with no '>') is
// shown as ordinary text, so a typo in a table never hides the words around it.
// A closing tag with nothing open is dropped.
class Markup {
public:
    static std::vector<MarkupSpan> Parse(std::string_view text);

    // The text with every recognised tag removed and line breaks as '\n'.
    static std::string PlainText(std::string_view text);
};

}  // namespace eng
