#include "ui/title/TitleDecor.h"

#include <algorithm>
#include <memory>

#include "engine/core/Random.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Image.h"
#include "ui/BackgroundConstructor.h"
#include "ui/FlickeringLight.h"
#include "ui/WispsManager.h"
#include "ui/popups/PopupsManager.h"
#include "ui/DecorPicture.h"

namespace {

constexpr const char* kGlowTexture = "Textures/UI/Particles/Glow";
const eng::Color kCandle = eng::Color::FromHex("#ffc860");

// The lit windows of Textures/UI/TitleBackground, where the picture builder put them.
std::vector<eng::Vec2> CastleWindows() {
  return {{142.0f, 1292.0f}, {165.0f, 1401.0f}, {308.0f, 1131.0f}, {527.0f, 911.0f}, {554.0f, 1043.0f},
          {771.0f, 1207.0f}, {756.0f, 1282.0f}, {784.0f, 1219.0f}, {920.0f, 1336.0f}};
}

// Layout points are in the screen's own frame (its top-left corner is 0,0). The screens
// slide, so a point becomes a canvas point only through where the screen sits now;
// an item and its screen move together, so the answer holds even mid-slide.
eng::Vec2 ScreenPoint(const eng::Node& item, const eng::Node& screen, eng::Vec2 point) {
  return item.AnchoredPositionFor(point + screen.CanvasRect().Position());
}

}  // namespace

TitleDecor::Layout TitleDecor::TitleLayout() {
  Layout layout;
  layout.windows = CastleWindows();
  layout.windowGlowSize = 88.0f;
  layout.windowGlowOpacity = 0.65f;
  layout.wisps = 3;
  // The sky beside the towers and the fog on the hill, clear of the title and buttons.
  layout.wispDestinations = {{130.0f, 640.0f},  {950.0f, 560.0f},  {380.0f, 300.0f},  {720.0f, 380.0f},
                             {200.0f, 1000.0f}, {900.0f, 980.0f},  {110.0f, 1440.0f}, {980.0f, 1400.0f},
                             {300.0f, 1740.0f}, {780.0f, 1730.0f}};
  layout.wispColor = eng::Color::FromHex("#c8a8ff");
  layout.decorations = 5;
  // A small graveyard on the hill in front of the keep, below the buttons.
  layout.decorPoints = {{90.0f, 1610.0f},   {990.0f, 1610.0f},  {110.0f, 1770.0f},
                        {265.0f, 1795.0f},  {420.0f, 1770.0f},  {660.0f, 1775.0f},
                        {815.0f, 1795.0f},  {970.0f, 1770.0f}};
  layout.decorTextures = {"Textures/Decor/TheHauntedHouse4", "Textures/Decor/TheHauntedHouse4",
                          "Textures/Decor/TheHauntedHouse2", "Textures/Decor/TheHauntedHouse3"};
  layout.decorSize = 112.0f;
  layout.decorColor = eng::Color{1.0f, 1.0f, 1.0f, 0.9f};
  layout.upright = true;
  return layout;
}

TitleDecor::Layout TitleDecor::MapLayout() {
  Layout layout;
  layout.windows = CastleWindows();
  layout.windowGlowSize = 70.0f;
  // The map dims its castle; its windows glow as dimly.
  layout.windowGlowOpacity = 0.32f;
  layout.wisps = 2;
  layout.wispDestinations = {{90.0f, 450.0f},   {990.0f, 700.0f},  {90.0f, 1000.0f}, {990.0f, 1300.0f},
                             {90.0f, 1560.0f},  {990.0f, 1820.0f}, {540.0f, 1860.0f}, {880.0f, 140.0f}};
  layout.wispColor = eng::Color::FromHex("#9fe0ff");
  layout.decorations = 7;
  // The margins beside the medallions, the strip under the last one and the top corner.
  for (float y : {420.0f, 700.0f, 980.0f, 1260.0f, 1540.0f, 1820.0f}) {
    layout.decorPoints.push_back({68.0f, y});
    layout.decorPoints.push_back({1012.0f, y});
  }
  for (float x : {220.0f, 540.0f, 860.0f}) layout.decorPoints.push_back({x, 1855.0f});
  layout.decorPoints.push_back({850.0f, 110.0f});
  layout.decorPoints.push_back({1000.0f, 130.0f});
  // Relics of all five dungeons: the map is where they meet.
  for (const char* dungeon : {"TheHauntedHouse", "TheCaves", "TheVolcano", "ThePrisons", "TheAbyss"}) {
    for (int k = 1; k <= 4; ++k) layout.decorTextures.push_back("Textures/Decor/" + std::string(dungeon) + std::to_string(k));
  }
  layout.decorSize = 96.0f;
  layout.decorColor = eng::Color{1.0f, 1.0f, 1.0f, 0.45f};
  return layout;
}

TitleDecor::TitleDecor(std::string name) : eng::Node(std::move(name)) { Rect().Stretch(); }

void TitleDecor::Clear() {
  for (const auto& child : Children()) child->Destroy();
  for (eng::Image* glow : _windowGlows) glow->Destroy();
  for (FlickeringLight* light : _windowLights) light->Destroy();
  for (eng::Image* wisp : _wisps) wisp->Destroy();
  _container = nullptr;
  _constructor = nullptr;
  _windowLights.clear();
  _windowGlows.clear();
  _shownGlow.clear();
  _wisps.clear();
  _wispManagers.clear();
}

void TitleDecor::Dress(const Layout& layout, eng::Node& glowLayer) {
  Clear();
  _glowLayer = &glowLayer;
  _glowOpacity = layout.windowGlowOpacity;

  if (layout.decorations > 0 && !layout.decorTextures.empty()) {
    _container = AddChild<eng::Node>(BackgroundConstructor::kContainerName);
    _container->Rect().Stretch();
    std::vector<BackgroundConstructor::Template> templates;
    for (const std::string& texture : layout.decorTextures) {
      templates.push_back([texture, size = layout.decorSize, color = layout.decorColor] {
        auto image = std::make_unique<eng::Image>("Decoration");
        image->SetTexture(texture);
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        image->SetColor(color);
        image->Rect().anchorMin = image->Rect().anchorMax = {0.0f, 0.0f};
        image->Rect().pivot = {0.5f, 0.5f};
        image->Rect().sizeDelta = {size, size};
        return image;
      });
    }
    // It scatters the relics as it wakes, so the container can give up its name at once.
    std::vector<eng::Vec2> points = layout.decorPoints;
    for (eng::Vec2& point : points) point = point + CanvasRect().Position();
    _constructor = AddChild<BackgroundConstructor>("BackgroundConstructor", layout.decorations, std::move(points),
                                                   std::move(templates));
    _container->SetName(kDecorationsName);
    if (layout.upright) {
      // The constructor's free turn (-44..129 degrees) becomes a lean of a few degrees.
      for (const auto& item : _container->Children()) {
        const float turn = item->Rect().rotation;
        item->Rect().rotation = (turn - 42.5f) / 86.5f * 7.0f;
      }
    }
  }

  for (size_t w = 0; w < layout.windows.size(); ++w) {
    const std::string index = std::to_string(w + 1);
    eng::Image* glow = DecorPicture(glowLayer, "WindowGlow" + index, kGlowTexture,
                               {layout.windowGlowSize, layout.windowGlowSize * 1.25f});
    glow->SetPreserveAspect(false);
    glow->SetColor(kCandle);
    glow->SetOpacity(_glowOpacity);
    glow->Rect().anchoredPosition = ScreenPoint(*glow, glowLayer, layout.windows[w]);
    auto* light = glowLayer.AddChild<FlickeringLight>("WindowLight" + index);
    // Only its intensity is used (it drives the glow); it draws no darkness of its own.
    light->Rect().sizeDelta = {0.0f, 0.0f};
    light->minFlickerIntensity = 0.45f;
    light->maxFlickerIntensity = 1.0f;
    light->flickerSpeed = eng::Random::Cosmetic().Range(0.09f, 0.16f);
    _windowGlows.push_back(glow);
    _windowLights.push_back(light);
    _shownGlow.push_back(1.0f);
  }

  for (int w = 0; w < layout.wisps && layout.wispDestinations.size() >= 2; ++w) {
    const float size = 56.0f + 14.0f * static_cast<float>(w);
    eng::Image* wisp = DecorPicture(glowLayer, "Wisp" + std::to_string(w + 1), kGlowTexture, {size, size});
    wisp->SetColor(layout.wispColor.WithAlpha(0.4f));
    // A bright heart inside the haze, so it reads as a wisp and not a smudge.
    auto* core = wisp->AddChild<eng::Image>("WispCore");
    core->SetTexture(kGlowTexture);
    core->SetRaycastTarget(false);
    core->SetColor(eng::Color{1.0f, 1.0f, 1.0f, 0.75f});
    core->Rect().anchorMin = core->Rect().anchorMax = {0.5f, 0.5f};
    core->Rect().sizeDelta = {size * 0.34f, size * 0.34f};
    auto* manager = wisp->AddChild<WispsManager>(std::string("WispsManager"), layout.wispDestinations);
    wisp->Rect().anchoredPosition = ScreenPoint(*wisp, glowLayer, manager->GetNextDestination());
    _wisps.push_back(wisp);
    _wispManagers.push_back(manager);
  }
  if (!_paused) StartMotion();
}

void TitleDecor::StartMotion() {
  for (FlickeringLight* light : _windowLights) light->ToggleFlicker(false);
  for (size_t w = 0; w < _wisps.size(); ++w) {
    if (!_wisps[w]->IsRoutineRunning("Drift")) {
      _wisps[w]->StartRoutine("Drift", Drift(_wisps[w], _wispManagers[w], _glowLayer));
    }
  }
}

void TitleDecor::Pause() {
  _paused = true;
  for (FlickeringLight* light : _windowLights) light->ToggleFlicker(true);
  for (eng::Image* wisp : _wisps) {
    wisp->StopRoutine("Drift");
    eng::Tween::Kill(wisp);
  }
}

void TitleDecor::Resume() {
  if (!_paused) return;
  _paused = false;
  StartMotion();
}

void TitleDecor::PauseWhileDialogsOpen() {
  _pauseWithDialogs = true;
  PopupsManager* popups = PopupsManager::Instance();
  if (popups == nullptr || _listening) return;
  _listening = true;
  _popupOpened = eng::Subscription::To(popups->PopupOpenEvent(), [this](BasePopup*) { Pause(); });
  _popupClosed = eng::Subscription::To(popups->PopupCloseEvent(), [this](BasePopup*) {
    PopupsManager* manager = PopupsManager::Instance();
    if (manager == nullptr || manager->OpenPopups().empty()) Resume();
  });
  if (!popups->OpenPopups().empty()) Pause();
}

void TitleDecor::Start() {
  // The dialogs' registry may join the scene after this node was dressed.
  if (_pauseWithDialogs) PauseWhileDialogsOpen();
}

void TitleDecor::OnDestroy() {
  _popupOpened.Reset();
  _popupClosed.Reset();
  _listening = false;
}

eng::Routine TitleDecor::Drift(eng::Image* wisp, WispsManager* manager, eng::Node* screen) {
  for (;;) {
    // Slow and uneven, so the wisps never march in step.
    const float seconds = eng::Random::Cosmetic().Range(6.0f, 10.0f);
    eng::Tween::Move(wisp, ScreenPoint(*wisp, *screen, manager->GetNextDestination()), seconds)
        .Ease(eng::Ease::InOutSine);
    co_await eng::Wait(seconds);
  }
}

void TitleDecor::Update(float dt) {
  const float follow = std::min(1.0f, dt * 14.0f);
  for (size_t i = 0; i < _windowLights.size() && i < _windowGlows.size(); ++i) {
    const FlickeringLight* light = _windowLights[i];
    const float span = std::max(0.01f, light->maxFlickerIntensity - light->minFlickerIntensity);
    const float target = std::clamp((light->Intensity() - light->minFlickerIntensity) / span, 0.0f, 1.0f);
    _shownGlow[i] += (target - _shownGlow[i]) * follow;
    const float t = _shownGlow[i];
    _windowGlows[i]->SetOpacity(_glowOpacity * (0.6f + 0.4f * t));
    const float s = 0.9f + 0.14f * t;
    _windowGlows[i]->Rect().localScale = {s, s};
  }
}
