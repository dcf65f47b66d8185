/*
 * Builds a small tappable scene under a given root and registers that builder by name. Siblings
 * are drawn in the order they are added, so the background comes first and the light last. A tap
 * on the button raises its click, whose handler updates the counter label and plays the particles.
 */
#include "engine/ui/DemoScene.h"

#include <string>

#include "engine/scene/SceneManager.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Light2D.h"
#include "engine/ui/ParticleSystem.h"

namespace eng {

void DemoScene::Build(Node& root) {
    auto* background = root.AddChild<Image>("Background");
    background->Rect().Stretch();
    background->SetColor(Color::FromHex("#1b1424"));
    background->SetRaycastTarget(false);

    auto* frame = root.AddChild<Image>("Frame");
    frame->Rect().sizeDelta = {900.0f, 1200.0f};
    frame->SetColor(Color::FromHex("#2e2340"));
    frame->SetRaycastTarget(false);

    auto* title = root.AddChild<Label>("Title", "<color=#d9b46a>Grim</color>hollow");
    title->Rect().anchoredPosition = {0.0f, -420.0f};
    title->Rect().sizeDelta = {860.0f, 200.0f};
    title->SetFontSize(120.0f);
    title->SetColor(Color::FromHex("#e8e0d0"));
    title->SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
    // The title swells to 1.06 over 1.2 seconds, then Yoyo runs the same tween backwards, and -1
    // repeats this without end.
    Tween::Scale(title, 1.06f, 1.2f).Ease(eng::Ease::InOutSine).Loops(-1, LoopType::Yoyo);

    auto* counter = root.AddChild<Label>("Counter", "Taps: 0");
    counter->Rect().anchoredPosition = {0.0f, 320.0f};
    counter->Rect().sizeDelta = {800.0f, 100.0f};
    counter->SetFontSize(56.0f);
    counter->SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);

    auto* sparkles = root.AddChild<ParticleSystem>("Sparkles");
    sparkles->Settings().burst = 40;
    // With no steady emission, the sparkles come from the burst of 40 alone.
    sparkles->Settings().emissionRate = 0.0f;
    sparkles->Settings().duration = 0.2f;
    sparkles->Settings().speedMin = 150.0f;
    sparkles->Settings().speedMax = 420.0f;
    // Y grows downwards on the canvas, so a positive value makes the sparkles fall.
    sparkles->Settings().gravity = {0.0f, 500.0f};
    sparkles->SetStartColor(Color::FromHex("#ffd27a"));

    auto* button = root.AddChild<Button>("TapButton");
    button->Rect().sizeDelta = {520.0f, 170.0f};
    button->SetColor(Color::FromHex("#7a3b2e"));
    auto* caption = button->AddChild<Label>("Label", "Tap me");
    caption->Rect().Stretch();
    caption->SetFontSize(64.0f);
    caption->SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
    // Build is static and has no object to keep the count in, so the handler shares ownership of
    // it and keeps it alive between taps.
    auto taps = std::make_shared<int>(0);
    button->OnClick.Subscribe([counter, sparkles, taps] {
        ++*taps;
        counter->SetText("Taps: <color=#ffd27a>" + std::to_string(*taps) + "</color>");
        sparkles->Play();
    });

    auto* light = root.AddChild<Light2D>("Light");
    light->Rect().Stretch();
    light->SetVignette(0.7f);
}

void DemoScene::Register() {
    SceneManager::Instance().Register(kName, &DemoScene::Build);
}

}  // namespace eng
