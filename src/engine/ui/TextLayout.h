#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/ui/Markup.h"

namespace eng {

class Font;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 36.0f;           // canvas units
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;             // break lines at the box width
    bool autoSize = false;        // pick the largest size in [minSize, maxSize] that fits the box
    float minSize = 18.0f;
    float maxSize = 72.0f;
    float lineSpacing = 1.0f;     // multiplies the font's line height
};

// Text placed in a box whose top-left corner is (0, 0), y growing downwards.
struct TextLayout {
    struct Run {
        std::string text;
        float size = 0.0f;    // font size of this run, canvas units
        Color color{};
        float x = 0.0f;       // left edge
        float width = 0.0f;
    };
    struct Line {
        std::vector<Run> runs;
        float top = 0.0f;      // top of the line box
        float height = 0.0f;
        float baseline = 0.0f; // distance from top to baseline
        float width = 0.0f;
    };

    std::vector<Line> lines;
    float fontSize = 0.0f;  // the label size used (differs from the style's when auto-sized)
    float width = 0.0f;     // widest line
    float height = 0.0f;    // all lines
    bool fits = true;       // everything inside the box

    // Lays out already parsed mark-up. With no font the layout is empty.
    static TextLayout Build(Font* font, const std::vector<MarkupSpan>& spans, const TextStyle& style, Vec2 box);
    static TextLayout Build(Font* font, std::string_view markupText, const TextStyle& style, Vec2 box) {
        return Build(font, Markup::Parse(markupText), style, box);
    }

    // All the text of a line, runs joined (tests, debugging).
    static std::string LineText(const Line& line);
};

}  // namespace eng
