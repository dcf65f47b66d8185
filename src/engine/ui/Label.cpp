/*
 * Keeps a text and its style and turns them into a drawable layout on demand. Two caches build on
 * each other: spans come from the text and the mark-up setting, and the layout comes from spans,
 * style, font and box size. Setters only mark what they outdate, and the next Layout, LayoutFor,
 * PreferredSize or Draw call rebuilds it.
 */
#include "engine/ui/Label.h"

#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/Renderer.h"

namespace eng {
namespace {

// Without mark-up, tags stay as typed but line breaks still break.
std::vector<MarkupSpan> PlainSpans(const std::string& text) {
    std::vector<MarkupSpan> spans;
    std::string current;
    auto flush = [&] {
        if (!current.empty()) spans.push_back(MarkupSpan{current, std::nullopt, 1.0f, false});
        current.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        // A typed backslash followed by n counts as a break too, and both characters are consumed.
        // A lone backslash at the very end stays ordinary text.
        const bool escaped = text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n';
        if (text[i] == '\n' || escaped) {
            flush();
            MarkupSpan br;
            br.lineBreak = true;
            spans.push_back(br);
            if (escaped) ++i;
        } else {
            current.push_back(text[i]);
        }
    }
    flush();
    return spans;
}

}  // namespace

Label::Label(std::string name) : Node(std::move(name)) {}

Label::Label(std::string name, std::string text) : Node(std::move(name)), text_(std::move(text)) {}

void Label::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    spansValid_ = false;
    Invalidate();
}

std::string Label::PlainText() const {
    if (richText_) return Markup::PlainText(text_);
    std::string plain;
    for (const MarkupSpan& span : PlainSpans(text_)) plain += span.lineBreak ? std::string("\n") : span.text;
    return plain;
}

void Label::SetFontPath(std::string path) {
    if (path == fontPath_) return;
    fontPath_ = std::move(path);
    font_.reset();
    fontResolved_ = false;
    Invalidate();
}

void Label::SetFontSize(float size) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative sizes.
    if (!(size > 0.0f) || size == style_.size) return;
    style_.size = size;
    Invalidate();
}

void Label::SetColor(Color color) {
    if (color == style_.color) return;
    // Colour reaches the renderer only through the layout, so changing it needs a rebuild although
    // no glyph moves.
    style_.color = color;
    Invalidate();
}

void Label::SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical) {
    style_.horizontal = horizontal;
    style_.vertical = vertical;
    Invalidate();
}

void Label::SetWrap(bool wrap) {
    style_.wrap = wrap;
    Invalidate();
}

void Label::SetAutoSize(bool autoSize, float minSize, float maxSize) {
    style_.autoSize = autoSize;
    style_.minSize = minSize;
    style_.maxSize = maxSize;
    Invalidate();
}

void Label::SetLineSpacing(float spacing) {
    style_.lineSpacing = spacing > 0.0f ? spacing : 1.0f;
    Invalidate();
}

void Label::SetRichText(bool rich) {
    if (rich == richText_) return;
    richText_ = rich;
    spansValid_ = false;
    Invalidate();
}

Font* Label::GetFont() {
    if (!fontResolved_) {
        font_ = FontStore::Instance().Get(fontPath_);
        // Without a font loader (no platform yet) try again later instead of giving up.
        fontResolved_ = font_ != nullptr || FontStore::Instance().HasLoader();
    }
    return font_.get();
}

const TextLayout& Label::Layout() {
    return LayoutFor(Size());
}

// The returned reference is to the one cached layout, so a later call with another box overwrites
// it.
const TextLayout& Label::LayoutFor(Vec2 box) {
    if (layoutValid_ && box == layoutBox_) return layout_;
    if (!spansValid_) {
        spans_ = richText_ ? Markup::Parse(text_) : PlainSpans(text_);
        spansValid_ = true;
    }
    layout_ = TextLayout::Build(GetFont(), spans_, style_, box);
    layoutBox_ = box;
    // A layout built without a font is never treated as cached, so the text appears once the font
    // can be loaded.
    layoutValid_ = font_ != nullptr;
    return layout_;
}

Vec2 Label::PreferredSize() {
    // Run first for its side effects: it brings spans_ up to date and settles the auto-sized font
    // size used below.
    Layout();
    Font* font = GetFont();
    if (!font) return Vec2{};
    TextStyle style = style_;
    // Auto-sizing is off for the measurement, so if fitting chose 30, the text is measured at 30
    // and not fitted a second time.
    style.autoSize = false;
    style.size = layout_.fontSize > 0.0f ? layout_.fontSize : style_.size;
    const Vec2 box{style.wrap ? Size().x : 0.0f, 0.0f};
    const TextLayout whole = TextLayout::Build(font, spans_, style, box);
    return Vec2{whole.width, whole.height};
}

void Label::Draw(const DrawContext& ctx) {
    if (!enabled_ || text_.empty()) return;
    const eng::Rect area = ctx.localRect;
    const TextLayout& layout = LayoutFor(area.Size());
    Font* font = GetFont();
    if (!font || layout.lines.empty()) return;
    // The layout knows only the box's size, so the rectangle's origin is added here, in the node's
    // local space.
    ctx.renderer.DrawText(*font, layout, ctx.transform * Transform2D::Translation(Vec2{area.x, area.y}), ctx.opacity);
}

}  // namespace eng
