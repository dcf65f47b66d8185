/*
 * Shows one pop-up text by chaining tweens: the growth runs first, and its completion callback
 * starts the rise and the shrink together. Awake builds the label that FloatUp later fills with
 * text.
 */
#include "ui/FloatingLabel.h"

#include "engine/scene/Tween.h"

FloatingLabel::FloatingLabel(std::string name) : Node(std::move(name)) {
    Rect().sizeDelta = {320.0f, 90.0f};
}

void FloatingLabel::Awake() {
    _label = AddChild<eng::Label>("Label");
    _label->Rect().Stretch();
    _label->SetFontSize(56.0f);
    _label->SetColor(eng::Color::FromHex("#f3c552"));  // warm gold: these are coin gains
    _label->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
    _label->SetRaycastTarget(false);
}

void FloatingLabel::FloatUp(eng::Vec2 position, const std::string& text, float scaleUpSpeed, float moveUpSpeed,
                            float scaleDownSpeed, float yDistance) {
    // Comes before the reset below, so no tween from an earlier run goes on changing the position
    // and scale set here.
    eng::Tween::Kill(this);
    Rect().anchoredPosition = AnchoredPositionFor(position);
    if (_label) _label->SetText(text);
    Rect().localScale = {0.0f, 0.0f};
    // The target is worked out only once the growth ends. A yDistance of 0.1 gives 0.1 * 1920 =
    // 192 units of rise.
    eng::Tween::Scale(this, 1.0f, scaleUpSpeed).OnComplete([this, moveUpSpeed, scaleDownSpeed, yDistance] {
        // Canvas y grows downwards: rising is a smaller y.
        const eng::Vec2 to = Rect().anchoredPosition - eng::Vec2{0.0f, yDistance * kCanvasHeight};
        eng::Tween::Move(this, to, moveUpSpeed);
        eng::Tween::Scale(this, 0.0f, scaleDownSpeed);
    });
}
