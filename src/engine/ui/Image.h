#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Node.h"
#include "engine/ui/Drawable.h"
#include "engine/ui/Texture.h"

namespace eng {

// A picture (or a plain coloured rectangle when it has no texture) filling the
// node's rectangle.
//
//   auto* icon = parent->AddChild<eng::Image>("Icon");
//   icon->Rect().sizeDelta = {200, 200};
//   icon->SetTexture("Textures/Enemies/Rat");     // logged and drawn as a plain rectangle when missing
//   icon->SetColor(eng::Color::FromHex("#c0a060"));
//   icon->SetFill(eng::Image::FillMethod::Radial360, 0.25f);  // a quarter, clockwise from the top
//
// Images are raycast targets by default, so a full-screen image swallows the taps
// under it; SetRaycastTarget(false) lets them through.
class Image : public Node, public Drawable {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left/Right. Vertical: Bottom/Top. Radial360: where the sweep starts.
    enum class FillOrigin { Left, Right, Bottom, Top };

    // Borders of a 9-slice picture in texels; corners keep their size, edges stretch.
    struct Border {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    };

    explicit Image(std::string name = "Image");

    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    // Through TextureStore; a missing picture leaves no texture (a plain rectangle).
    void SetTexture(std::string_view assetPath);

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    Type GetType() const { return type_; }
    void SetType(Type type) { type_ = type; }

    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1. Also switches the image to Type::Filled.
    void SetFillAmount(float amount);
    // Starts from the usual side: the left (Horizontal), the bottom (Vertical), the top
    // going clockwise (Radial360). SetFillOrigin / SetFillClockwise change that.
    void SetFill(FillMethod method, float amount);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    FillOrigin GetFillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool cw) { fillClockwise_ = cw; }

    // 9-slice: the borders in texels, drawn at sliceScale canvas units per texel.
    void SetSliced(Border border, float sliceScale = 1.0f);
    const Border& SliceBorder() const { return border_; }

    // Keep the picture's aspect, centred in the rectangle (Simple and Filled).
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool keep) { preserveAspect_ = keep; }

    // A disabled image is neither drawn nor hit; its children are unaffected.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    bool IsRaycastTarget() const override { return enabled_ && raycastTarget_; }
    void Draw(const DrawContext& context) override;

protected:
    // The colour actually drawn (a button dims it when not interactable).
    virtual Color DrawColor() const { return color_; }

private:
    void DrawFilled(const DrawContext& context, const eng::Rect& area, Color tint);
    void DrawSliced(const DrawContext& context, const eng::Rect& area, Color tint);

    std::shared_ptr<Texture> texture_;
    Color color_ = Color::White();
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    Border border_{};
    float sliceScale_ = 1.0f;
    bool preserveAspect_ = false;
    bool enabled_ = true;
    bool raycastTarget_ = true;
};

}  // namespace eng
