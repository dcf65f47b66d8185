#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Node.h"
#include "engine/ui/Drawable.h"
#include "engine/ui/Markup.h"
#include "engine/ui/TextLayout.h"

namespace eng {

class Font;

// Text in the node's rectangle, with mark-up (see Markup.h).
//
//   auto* depth = hud->AddChild<eng::Label>("DepthLabel");
//   depth->Rect().sizeDelta = {600, 80};
//   depth->SetText("Depth <color=#ffcc00>3</color>");
//   depth->SetFontSize(48);
//   depth->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
//   depth->SetAutoSize(true, 24, 48);   // shrink long texts to fit
//
// The font is a path under the assets folder (empty: the default font). A font
// that cannot be loaded is logged and the text is not drawn; nothing throws.
// Layout is redone only when the text, style or rectangle size changes, and the
// rasterised runs are cached by the font, so a still label costs little per frame.
class Label : public Node, public Drawable {
public:
    explicit Label(std::string name = "Label");
    Label(std::string name, std::string text);

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    // The text as the player reads it: tags removed, breaks as '\n'.
    std::string PlainText() const;

    const std::string& FontPath() const { return fontPath_; }
    void SetFontPath(std::string path);

    float FontSize() const { return style_.size; }
    void SetFontSize(float size);
    Color GetColor() const { return style_.color; }
    void SetColor(Color color);
    void SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical);
    HorizontalAlign GetHorizontalAlign() const { return style_.horizontal; }
    VerticalAlign GetVerticalAlign() const { return style_.vertical; }
    bool Wrap() const { return style_.wrap; }
    void SetWrap(bool wrap);
    bool AutoSize() const { return style_.autoSize; }
    void SetAutoSize(bool autoSize, float minSize = 18.0f, float maxSize = 72.0f);
    void SetLineSpacing(float spacing);
    // With mark-up off, tags are shown as typed (line breaks still break).
    bool RichText() const { return richText_; }
    void SetRichText(bool rich);
    const TextStyle& Style() const { return style_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // Labels let taps through unless asked.
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }
    bool IsRaycastTarget() const override { return enabled_ && raycastTarget_; }

    // The layout for the current rectangle (font size chosen when auto-sized).
    const TextLayout& Layout();
    const TextLayout& LayoutFor(Vec2 box);
    // The size the whole text takes (width unbounded when not wrapping).
    Vec2 PreferredSize();
    // nullptr when no font could be loaded.
    Font* GetFont();

    void Draw(const DrawContext& context) override;

private:
    void Invalidate() { layoutValid_ = false; }

    std::string text_;
    std::string fontPath_;
    TextStyle style_;
    bool richText_ = true;
    bool enabled_ = true;
    bool raycastTarget_ = false;

    std::vector<MarkupSpan> spans_;
    bool spansValid_ = false;
    std::shared_ptr<Font> font_;
    bool fontResolved_ = false;
    TextLayout layout_;
    bool layoutValid_ = false;
    Vec2 layoutBox_{-1.0f, -1.0f};
};

}  // namespace eng
