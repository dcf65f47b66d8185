#pragma once

#include <array>
#include <string>

#include <memory>

#include "engine/scene/Node.h"
#include "engine/ui/Drawable.h"
#include "engine/ui/Texture.h"

namespace eng {

// A 2D light, drawn as the darkness around it: an overlay over the node's
// rectangle that is clear near the pivot and darkens towards the rim. It darkens
// what was drawn before it (what lies below it in the tree), so place it above
// the background and board and below the HUD that should stay bright.
//
//   auto* light = scene.AddChild<eng::Light2D>("GlobalLight");
//   light->Rect().Stretch();
//   light->SetIntensity(1.0f);          // 0 switches it off: full darkness
//
// Intensity 1 leaves the centre untouched and the rim darkened by Vignette();
// lower intensities darken everything towards black. The colour tints the shadow.
class Light2D : public Node, public Drawable {
public:
    explicit Light2D(std::string name = "Light2D");

    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity < 0.0f ? 0.0f : intensity; }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // How dark the rim is at full intensity, 0..1.
    float Vignette() const { return vignette_; }
    void SetVignette(float vignette);
    // Radius of the lit area in canvas units (0: half the rectangle's diagonal) and
    // the fraction of it that is fully lit.
    void SetRadius(float radius, float innerFraction = 0.35f);

    // Overlay alpha at a distance from the pivot (canvas units, unscaled).
    float DarknessAt(float distance) const;

    void Draw(const DrawContext& context) override;

private:
    float DarknessIn(const eng::Rect& area, float distance) const;

    // The vignette drawn once into a small picture and stretched over the rectangle;
    // redrawn only when its settings or the rectangle's size change (not the intensity).
    std::shared_ptr<Texture> overlay_;
    std::array<float, 10> overlayKey_{};

    float intensity_ = 1.0f;
    Color color_ = Color::White();
    float vignette_ = 0.55f;
    float radius_ = 0.0f;
    float inner_ = 0.35f;
};

}  // namespace eng
