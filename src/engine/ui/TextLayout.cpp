/*
 * Turns parsed mark-up into positioned lines of text. Tokenise cuts the spans into words, spaces
 * and breaks with measured widths; LayoutAt feeds these to a LineBuilder, which closes a line at a
 * break or when the next word would overflow, and PlaceLongWord cuts words wider than the box.
 * Only when all lines are known are they stacked and aligned. Build runs this once for a fixed
 * size, or repeatedly in a binary search for the largest size that fits.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace eng {
namespace {

// Tolerance in canvas units for comparisons with the box, so float error in summed widths does not
// wrap or reject text that fits exactly.
constexpr float kSlack = 0.01f;

struct Piece {
    std::string text;
    float size = 0.0f;
    Color color{};
    float width = 0.0f;
};

// The smallest unit that line breaking handles. A Space or a newly opened Word has one piece,
// while a Break has none and carries only the font size that gives an empty line its height.
struct Atom {
    enum class Kind { Word, Space, Break } kind = Kind::Word;
    std::vector<Piece> pieces;  // a word may cross style changes ("<color=..>Da</color>mage")
    float breakSize = 0.0f;
};

// Reads the length from the lead byte and does not check the bytes that follow. A stray
// continuation byte counts as one, and the result is cut to what is left of the string, so a
// truncated character cannot run past the end. The index must be inside the string.
size_t Utf8Length(std::string_view s, size_t at) {
    const auto c = static_cast<unsigned char>(s[at]);
    size_t n = 1;
    if (c >= 0xF0) n = 4;
    else if (c >= 0xE0) n = 3;
    else if (c >= 0xC0) n = 2;
    return std::min(n, s.size() - at);
}

// wordOpen outlives a span on purpose: a word that continues in the next span joins the same atom,
// so a colour change in its middle gives no chance to wrap. Spaces and breaks close it.
std::vector<Atom> Tokenise(Font& font, const std::vector<MarkupSpan>& spans, const TextStyle& style, float size) {
    std::vector<Atom> atoms;
    bool wordOpen = false;
    for (const MarkupSpan& span : spans) {
        const float runSize = size * span.sizeScale;
        if (span.lineBreak) {
            Atom br;
            br.kind = Atom::Kind::Break;
            br.breakSize = runSize;
            atoms.push_back(std::move(br));
            wordOpen = false;
            continue;
        }
        const Color color = span.color.value_or(style.color);
        std::string_view text = span.text;
        size_t i = 0;
        while (i < text.size()) {
            const bool space = text[i] == ' ' || text[i] == '\t';
            size_t j = i;
            while (j < text.size() && ((text[j] == ' ' || text[j] == '\t') == space)) ++j;
            Piece piece{std::string(text.substr(i, j - i)), runSize, color, 0.0f};
            // Done before measuring, so a tab is as wide as one space, and later code has only ' '
            // to look for.
            std::replace(piece.text.begin(), piece.text.end(), '\t', ' ');
            piece.width = font.Width(piece.text, runSize);
            if (space) {
                Atom a;
                a.kind = Atom::Kind::Space;
                a.pieces.push_back(std::move(piece));
                atoms.push_back(std::move(a));
                wordOpen = false;
            } else if (wordOpen) {
                atoms.back().pieces.push_back(std::move(piece));
            } else {
                Atom a;
                a.pieces.push_back(std::move(piece));
                atoms.push_back(std::move(a));
                wordOpen = true;
            }
            i = j;
        }
    }
    return atoms;
}

// Collects the pieces of the open line and turns them into runs in Finish. It keeps references to
// the font and style, so both must outlive it.
class LineBuilder {
public:
    LineBuilder(Font& font, const TextStyle& style, float size) : font_(font), style_(style), size_(size) {}

    float Width() const { return width_; }
    bool HasContent() const { return !pieces_.empty(); }

    void Add(Piece piece) {
        width_ += piece.width;
        pieces_.push_back(std::move(piece));
    }

    // Closes the open line and adds exactly one to the result, even with nothing in it. A line of
    // spaces alone ends up empty here too, and then takes its height from emptySize, or from the
    // label size if that is 0.
    void Finish(float emptySize) {
        // Spaces at the end of a wrapped line take no room.
        while (!pieces_.empty() && pieces_.back().text.find_first_not_of(' ') == std::string::npos) {
            width_ -= pieces_.back().width;
            pieces_.pop_back();
        }
        TextLayout::Line line;
        float height = 0.0f;
        float ascent = 0.0f;
        float x = 0.0f;
        for (Piece& p : pieces_) {
            height = std::max(height, font_.LineHeight(p.size));
            ascent = std::max(ascent, font_.Ascent(p.size));
            // Neighbours of the same size and colour become one run, so "two words" is drawn as
            // one text rather than three.
            if (!line.runs.empty() && line.runs.back().size == p.size && line.runs.back().color == p.color) {
                line.runs.back().text += p.text;
                line.runs.back().width += p.width;
            } else {
                line.runs.push_back(TextLayout::Run{std::move(p.text), p.size, p.color, x, p.width});
            }
            x += p.width;
        }
        if (pieces_.empty()) {
            const float s = emptySize > 0.0f ? emptySize : size_;
            height = font_.LineHeight(s);
            ascent = font_.Ascent(s);
        }
        line.height = height * style_.lineSpacing;
        // Extra line spacing is split evenly above and below the text. With a height of 40, an
        // ascent of 30 and a spacing of 1.5, the line is 60 high and its baseline lies at 30 + 10
        // = 40.
        line.baseline = ascent + (line.height - height) * 0.5f;
        line.width = std::max(0.0f, x);
        lines_.push_back(std::move(line));
        pieces_.clear();
        width_ = 0.0f;
    }

    std::vector<TextLayout::Line> Take() { return std::move(lines_); }

private:
    Font& font_;
    const TextStyle& style_;
    float size_;
    std::vector<Piece> pieces_;
    float width_ = 0.0f;
    std::vector<TextLayout::Line> lines_;
};

// A word wider than the whole box is cut between characters.
void PlaceLongWord(Font& font, LineBuilder& line, const Atom& word, float maxWidth) {
    for (const Piece& piece : word.pieces) {
        size_t start = 0;
        size_t i = 0;
        while (i < piece.text.size()) {
            const size_t next = i + Utf8Length(piece.text, i);
            const float w = font.Width(std::string_view(piece.text).substr(start, next - start), piece.size);
            // The second condition lets a fresh line take its first character however narrow the
            // box is; without it the retry below would never end. With characters 30 wide and a
            // box of 100, three fit (90) and the fourth (120) starts a new line.
            if (line.Width() + w > maxWidth + kSlack && (line.HasContent() || i > start)) {
                if (i > start) {
                    const std::string chunk = piece.text.substr(start, i - start);
                    line.Add(Piece{chunk, piece.size, piece.color, font.Width(chunk, piece.size)});
                }
                line.Finish(piece.size);
                start = i;
                continue;  // retry this character on the fresh line
            }
            i = next;
        }
        // The remainder stays on the open line, so the text after the word continues beside it.
        if (start < piece.text.size()) {
            const std::string chunk = piece.text.substr(start);
            line.Add(Piece{chunk, piece.size, piece.color, font.Width(chunk, piece.size)});
        }
    }
}

TextLayout LayoutAt(Font& font, const std::vector<MarkupSpan>& spans, const TextStyle& style, float size, Vec2 box) {
    TextLayout layout;
    layout.fontSize = size;
    if (spans.empty()) return layout;
    // A box without width cannot wrap; the fit test at the end ignores the width in that case as
    // well.
    const bool wrap = style.wrap && box.x > 0.0f;
    const std::vector<Atom> atoms = Tokenise(font, spans, style, size);
    LineBuilder line(font, style, size);
    float lastSize = size;
    for (const Atom& atom : atoms) {
        if (atom.kind == Atom::Kind::Break) {
            line.Finish(atom.breakSize);
            lastSize = atom.breakSize;
            continue;
        }
        float width = 0.0f;
        for (const Piece& p : atom.pieces) width += p.width;
        if (atom.kind == Atom::Kind::Space) {
            // Spaces are added without a width test, since Finish drops them if they end the line.
            line.Add(atom.pieces.front());
            continue;
        }
        lastSize = atom.pieces.back().size;
        // The whole word is measured before any of it is placed, so it moves to the next line in
        // one piece.
        if (wrap && line.HasContent() && line.Width() + width > box.x + kSlack) {
            line.Finish(lastSize);
        }
        if (wrap && width > box.x + kSlack) {
            PlaceLongWord(font, line, atom, box.x);
        } else {
            for (const Piece& p : atom.pieces) line.Add(p);
        }
    }
    // Closes the last line. Text that ends in a break therefore gets one more, empty line, at the
    // size of that break.
    line.Finish(lastSize);
    layout.lines = line.Take();

    // A wrapped line starts with its word, not with the space that caused the wrap.
    float top = 0.0f;
    for (TextLayout::Line& l : layout.lines) {
        if (wrap && !l.runs.empty()) {
            TextLayout::Run& first = l.runs.front();
            const size_t lead = first.text.find_first_not_of(' ');
            if (lead > 0 && lead != std::string::npos) {
                const float cut = font.Width(std::string_view(first.text).substr(0, lead), first.size);
                first.text.erase(0, lead);
                first.width -= cut;
                for (size_t r = 1; r < l.runs.size(); ++r) l.runs[r].x -= cut;
                l.width -= cut;
            }
        }
        l.top = top;
        top += l.height;
        layout.width = std::max(layout.width, l.width);
    }
    layout.height = top;

    for (TextLayout::Line& l : layout.lines) {
        float offset = 0.0f;
        // Each line is aligned by its own width. One wider than the box gets a negative offset
        // when centred: 120 in a box of 100 starts at -10 and sticks out equally on both sides.
        if (style.horizontal == HorizontalAlign::Center) offset = (box.x - l.width) * 0.5f;
        else if (style.horizontal == HorizontalAlign::Right) offset = box.x - l.width;
        for (TextLayout::Run& r : l.runs) r.x += offset;
    }
    float shift = 0.0f;
    if (style.vertical == VerticalAlign::Middle) shift = (box.y - layout.height) * 0.5f;
    else if (style.vertical == VerticalAlign::Bottom) shift = box.y - layout.height;
    for (TextLayout::Line& l : layout.lines) l.top += shift;

    layout.fits = layout.height <= box.y + kSlack && (box.x <= 0.0f || layout.width <= box.x + kSlack);
    return layout;
}

}  // namespace

TextLayout TextLayout::Build(Font* font, const std::vector<MarkupSpan>& spans, const TextStyle& style, Vec2 box) {
    if (!font) return TextLayout{};
    if (!style.autoSize) return LayoutAt(*font, spans, style, style.size, box);

    // Largest whole size that fits; the layout only grows with the size, so halve the range.
    int lo = static_cast<int>(std::ceil(std::max(1.0f, std::min(style.minSize, style.maxSize))));
    int hi = static_cast<int>(std::floor(std::max(style.minSize, style.maxSize)));
    if (hi < lo) hi = lo;
    TextLayout best = LayoutAt(*font, spans, style, static_cast<float>(lo), box);
    // Even the smallest size is too big, so it is returned with fits false and the text overflows.
    if (!best.fits) return best;
    while (lo < hi) {
        // Rounds up so that the range shrinks at every step: with lo 18 and hi 19, rounding down
        // would try 18 again forever. From 18 to 72 the first try is 45, and six tries are enough.
        const int mid = lo + (hi - lo + 1) / 2;
        TextLayout candidate = LayoutAt(*font, spans, style, static_cast<float>(mid), box);
        if (candidate.fits) {
            lo = mid;
            best = std::move(candidate);
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

std::string TextLayout::LineText(const Line& line) {
    std::string s;
    for (const Run& r : line.runs) s += r.text;
    return s;
}

}  // namespace eng
