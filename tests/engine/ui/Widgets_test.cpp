/*
 * Drives widgets through a live scene: taps enter through Input in canvas coordinates, World::Tick
 * and World::Advance move time, and the tests read back widget state, events and, for the light,
 * drawn pixels. The nodes hang under the fixture's root, and the world is reset around each test.
 * The shared random source and the never-drawn switch are global, so the tests that use them set
 * them explicitly, and the switch is turned off again after use.
 */
#include "UiTestWorld.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"
#include "engine/ui/Light2D.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SceneDrawer.h"
#include "engine/ui/Toggle.h"

namespace eng {
namespace {

using WidgetTest = testing::UiTest;

TEST_F(WidgetTest, ToggleFlipsOnTapAndShowsItsGraphic) {
    auto* toggle = Put<Toggle>(Root(), "Music", {0, 0, 200, 200});
    auto* check = toggle->AddChild<Image>("Checkmark");
    // The toggle starts off, and handing it the graphic is enough to hide the checkmark before any
    // tap.
    toggle->SetGraphic(check);
    std::vector<bool> seen;
    toggle->OnValueChanged.Subscribe([&](bool on) { seen.push_back(on); });

    EXPECT_FALSE(check->ActiveSelf());
    EXPECT_EQ(Input::Tap({100, 100}), toggle) << "a tap on the checkmark is a tap on the toggle";
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->ActiveSelf());
    toggle->SetIsOn(true);           // no change, no event
    toggle->SetIsOn(false, false);   // quiet change
    toggle->SetInteractable(false);
    Input::Tap({100, 100});
    // Four attempts leave one entry: only the first tap reports. Setting the same value, the quiet
    // change and the tap on a disabled toggle add nothing.
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_FALSE(toggle->IsOn());
}

TEST_F(WidgetTest, DropdownOpensChoosesAndCloses) {
    auto* pick = Put<Dropdown>(Root(), "EnemyDropdown", {100, 100, 600, 100});
    pick->SetOptions({"Rat", "Bat", "Ghost"});
    int chosen = -1;
    pick->OnValueChanged.Subscribe([&](int i) { chosen = i; });
    EXPECT_EQ(pick->Caption()->Text(), "Rat");

    // The dropdown covers x 100 to 700 and y 100 to 200, so this is its centre.
    Input::Tap({400, 150});
    ASSERT_TRUE(pick->IsOpen());
    Node* item = Input::FindTopmostByName("Item 2: Ghost");
    ASSERT_NE(item, nullptr);
    // Rows are as tall as the dropdown and start at its bottom edge: 200 + 2 * 100 is the top of
    // row 2, and the item sits 3 units inside it, at 403.
    EXPECT_NEAR(item->CanvasRect().y, 200.0f + 2 * 100.0f + 3.0f, 0.5f) << "rows below the dropdown";
    Input::Tap(item->CanvasCenter());
    World::Tick(1.0f / 60.0f);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(pick->SelectedText(), "Ghost");
    EXPECT_EQ(pick->Caption()->Text(), "Ghost");
    EXPECT_FALSE(pick->IsOpen());
    EXPECT_EQ(Input::FindTopmostByName("Dropdown List"), nullptr);

    // A tap beside the open list closes it and changes nothing.
    chosen = -1;
    Input::Tap({400, 150});
    ASSERT_TRUE(pick->IsOpen());
    // Three rows end at y 500, so this point lies outside both dropdown and list. The tap must
    // land on the blocker and not on whatever is beneath it.
    EXPECT_EQ(Input::Tap({1000, 1800})->Name(), "Dropdown Blocker");
    World::Tick(1.0f / 60.0f);
    EXPECT_FALSE(pick->IsOpen());
    EXPECT_EQ(chosen, -1);

    // Destroying the dropdown with its list open takes the list too.
    Input::Tap({400, 150});
    pick->Destroy();
    // A frame passes before the list is looked for, so the check sees the scene after the removal
    // has been carried out.
    World::Tick(1.0f / 60.0f);
    EXPECT_EQ(Input::FindTopmostByName("Dropdown List"), nullptr);
}

TEST_F(WidgetTest, ALongDropdownListFillsColumnsRowByRowInsideTheCanvas) {
    auto* pick = Put<Dropdown>(Root(), "DepthDropdown", {700, 100, 300, 120});
    std::vector<std::string> depths;
    for (int i = 0; i < 50; ++i) depths.push_back(std::to_string(i));
    pick->SetOptions(depths);
    pick->SetColumns(5, 200.0f);
    Input::Tap({850, 160});
    ASSERT_TRUE(pick->IsOpen());
    const Rect list = Input::FindTopmostByName("Dropdown List")->CanvasRect();
    EXPECT_NEAR(list.width, 1000.0f, 0.5f);
    // Fifty options in 5 columns need 10 rows, each as tall as the dropdown (120); 5 columns of
    // 200 give the width.
    EXPECT_NEAR(list.height, 10 * 120.0f, 0.5f);
    // Starting at the dropdown's own left edge, 700, a list 1000 wide would reach 1700 on a canvas
    // 1080 wide.
    EXPECT_LE(list.x + list.width, 1080.0f + 0.5f) << "pulled back inside the canvas";
    // Index 7 tells the two filling orders apart: row by row it is 7 / 5 = row 1 and 7 % 5 =
    // column 2, while column by column it would be in column 0.
    const Rect seven = Input::FindTopmostByName("Item 7: 7")->CanvasRect();
    EXPECT_NEAR(seven.x, list.x + 2 * 200.0f + 4.0f, 0.5f);  // row 1, column 2
    EXPECT_NEAR(seven.y, list.y + 120.0f + 3.0f, 0.5f);
    Input::Tap(Input::FindTopmostByName("Item 49: 49")->CanvasCenter());
    EXPECT_EQ(pick->SelectedText(), "49");
}

TEST_F(WidgetTest, ParticlesPlayStopClearWithChildren) {
    auto* fx = Root().AddChild<ParticleSystem>("Heal");
    fx->Settings().burst = 10;
    fx->Settings().emissionRate = 50.0f;
    fx->Settings().duration = 0.5f;
    // Equal bounds fix the lifetime at 0.4 s, which makes the moments below predictable.
    fx->Settings().lifetimeMin = fx->Settings().lifetimeMax = 0.4f;
    auto* layer = fx->AddChild<ParticleSystem>("Glow");
    layer->Settings().burst = 5;

    fx->SetStartColor(Color::Red());
    EXPECT_EQ(layer->StartColor(), Color::Red()) << "children take the parent's start colour";
    EXPECT_FALSE(fx->IsPlaying());
    fx->Play();
    EXPECT_TRUE(fx->IsPlaying());
    // No tick has run yet, so the burst must be out by the time Play returns, for the child system
    // too.
    EXPECT_EQ(fx->AliveCount(), 10);
    EXPECT_EQ(layer->AliveCount(), 5);
    // At 50 per second, 0.3 s adds about 15 particles, and none of the burst has reached its 0.4 s
    // lifetime yet.
    World::Advance(0.3f);
    EXPECT_GT(fx->AliveCount(), 10) << "emits over time";

    fx->Stop();
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_GT(fx->AliveCount(), 0) << "stopping lets live particles fade";
    fx->Clear();
    EXPECT_EQ(fx->AliveCount() + layer->AliveCount(), 0);

    // A finished cycle counts as playing until its last particle is gone.
    fx->Play(false);
    // The argument false leaves the child out. At 0.6 s the 0.5 s cycle is over, but particles
    // emitted late in it still live; the last of them are gone at about 0.9 s, before the second
    // check at 1.1 s.
    World::Advance(0.6f);
    EXPECT_TRUE(fx->IsPlaying(false));
    World::Advance(0.5f);
    EXPECT_FALSE(fx->IsPlaying(false));
}

TEST_F(WidgetTest, ParticlesLeaveTheSharedRandomSourceAlone) {
    // The first number after seed 42 is noted, the source is seeded again, and the particles run.
    // A single draw by them from the shared source would shift the sequence and change the number
    // read at the end.
    Random::Shared().Seed(42);
    const int expected = Random::Shared().Range(0, 1000000);
    Random::Shared().Seed(42);
    auto* fx = Root().AddChild<ParticleSystem>("Sparks");
    fx->Settings().burst = 50;
    fx->Settings().looping = true;
    fx->Play();
    World::Advance(1.0f);
    // Drawing is part of the check because it must not use the shared source either.
    SceneDrawer::Draw(platform_.GetRenderer(), Root());
    EXPECT_EQ(Random::Shared().Range(0, 1000000), expected);
}

// An idle system leaves the frame's Update until Play or Emit wakes it; woken, it moves,
// emits and ends as one that was never idle.
TEST_F(WidgetTest, IdleParticlesWakeOnPlayOrEmit) {
    auto* fx = Root().AddChild<ParticleSystem>("Dust");
    fx->Settings().lifetimeMin = fx->Settings().lifetimeMax = 0.4f;
    fx->Settings().emissionRate = 0.0f;
    // Time passes with nothing alive and nothing playing, so Emit below meets a system that has
    // gone idle.
    World::Advance(0.2f);
    EXPECT_FALSE(fx->IsPlaying());

    fx->Emit(3);
    EXPECT_EQ(fx->AliveCount(), 3);
    World::Advance(0.5f);
    EXPECT_EQ(fx->AliveCount(), 0) << "emitted particles age and die while nothing plays";

    fx->Settings().burst = 4;
    fx->Settings().duration = 0.2f;
    fx->Play(false);
    EXPECT_TRUE(fx->IsPlaying(false));
    // The cycle ends at 0.2 s but the burst lives 0.4 s: at 0.3 s it still counts as playing, at
    // 0.6 s it no longer does.
    World::Advance(0.3f);
    EXPECT_TRUE(fx->IsPlaying(false)) << "the burst still lives after the cycle";
    World::Advance(0.3f);
    EXPECT_FALSE(fx->IsPlaying(false));
    EXPECT_EQ(fx->AliveCount(), 0);
    fx->Play(false);
    EXPECT_EQ(fx->AliveCount(), 4) << "plays again after going idle";
}

// A world that is never drawn keeps no particle places, but everything that can be
// seen without a picture (counts, when a cycle ends) must match a drawn world step
// for step: a routine waiting for an effect to end would otherwise wait differently.
TEST_F(WidgetTest, NeverDrawnParticlesKeepTheDrawnTimeline) {
    struct Case {
        const char* what;
        ParticleSystem::Params params;
    };
    // The change is applied last, so a case can override the wide lifetime range set here, as the
    // one with its bounds reversed does. The range makes particles of one burst die at different
    // ticks.
    auto with = [](auto change) {
        ParticleSystem::Params p;
        p.lifetimeMin = 0.2f;
        p.lifetimeMax = 1.5f;
        change(p);
        return p;
    };
    const Case cases[] = {
        {"a burst", with([](auto& p) { p.burst = 30; p.emissionRate = 0.0f; })},
        {"a looping stream", with([](auto& p) { p.looping = true; p.duration = 0.4f; p.burst = 5; p.emissionRate = 35.0f; })},
        {"a stream at its cap", with([](auto& p) { p.emissionRate = 400.0f; p.maxParticles = 25; p.duration = 0.8f; })},
        {"lifetimes given high to low", with([](auto& p) { p.burst = 20; p.lifetimeMin = 1.2f; p.lifetimeMax = 0.1f; })},
    };
    // switchAt: ticks at which the world stops, then starts again, being drawn (mid-effect).
    auto trace = [&](const ParticleSystem::Params& params, std::pair<int, int> switchAt = {-1, -1}) {
        auto* fx = Root().AddChild<ParticleSystem>("Sparks");
        fx->Settings() = params;
        // Each run needs the same seed to be comparable, and it has to be set before Play, which
        // already releases the burst.
        fx->Reseed(99);
        fx->Play();
        std::vector<std::pair<bool, int>> seen;
        for (int i = 0; i < 60; ++i) {
            // The switch comes before the tick, so tick i itself already runs in the new mode.
            if (i == switchAt.first) World::SetNeverDrawn(true);
            if (i == switchAt.second) World::SetNeverDrawn(false);
            // Uneven steps keep the comparison from resting on one frame length. Sixty ticks make
            // 20 * 0.1 + 40 * 0.03 = 3.2 s, longer than the cycles set above plus the longest
            // lifetime.
            World::Tick(i % 3 == 0 ? 0.1f : 0.03f);
            seen.emplace_back(fx->IsPlaying(), fx->AliveCount());
        }
        // The looping case would not end by itself. The system is stopped and destroyed, and a
        // tick of zero length lets the removal happen without moving time on.
        fx->Stop(true, true);
        fx->Destroy();
        World::Tick(0.0f);
        return seen;
    };
    for (const Case& c : cases) {
        const auto drawn = trace(c.params);
        World::SetNeverDrawn(true);
        const auto undrawn = trace(c.params);
        // Must be off again before the two switched runs, which create and start their system in a
        // drawn world. With {0, 7} the burst is therefore released while drawn, and the first tick
        // is already undrawn.
        World::SetNeverDrawn(false);
        EXPECT_EQ(undrawn, drawn) << c.what;
        EXPECT_EQ(trace(c.params, {4, 11}), drawn) << c.what << ", undrawn for a while";
        EXPECT_EQ(trace(c.params, {0, 7}), drawn) << c.what << ", undrawn at first";
    }
}

TEST_F(WidgetTest, LightDarkensTowardsTheRim) {
    auto* light = Root().AddChild<Light2D>("GlobalLight");
    light->Rect().Stretch();
    light->SetVignette(0.6f);
    light->SetRadius(800.0f, 0.25f);
    EXPECT_FLOAT_EQ(light->DarknessAt(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(light->DarknessAt(200.0f), 0.0f);
    // The inner quarter of the radius, up to 200, stays clear. At 500, halfway from 200 to 800,
    // half of the 0.6 vignette applies; beyond the rim it stays at 0.6.
    EXPECT_NEAR(light->DarknessAt(500.0f), 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(light->DarknessAt(5000.0f), 0.6f);
    light->SetIntensity(0.0f);
    EXPECT_FLOAT_EQ(light->DarknessAt(0.0f), 1.0f) << "switched off: dark everywhere";

    // On screen: a light over a white canvas leaves the centre white and greys the corner.
    Root().AddChild<Image>("White")->Rect().Stretch();
    // The white image was added after the light and would cover it; as the first child it is drawn
    // beneath.
    Root().Child(1)->SetSiblingIndex(0);
    light->SetIntensity(1.0f);
    platform_.BeginFrame(Color::Black());
    SceneDrawer::DrawScene(platform_.GetRenderer());
    platform_.EndFrame();
    // The picture is 540 x 960, half the canvas in each direction, so this is the centre pixel.
    EXPECT_EQ(platform_.PixelAt(270, 480), 0xFFFFFFFFu);
    const uint32_t corner = platform_.PixelAt(2, 2);
    // The top byte is red. At full vignette it should be about 255 * 0.4 + 0.12 * 255 * 0.6 = 120,
    // just under 0x80 = 128.
    EXPECT_LT(corner >> 24, 0x80u);

    // Half intensity: what is drawn follows DarknessAt (the shadow tint is 12% of the colour).
    light->SetIntensity(0.5f);
    platform_.BeginFrame(Color::Black());
    SceneDrawer::DrawScene(platform_.GetRenderer());
    platform_.EndFrame();
    const auto red = [&](int x, int y) { return static_cast<float>(platform_.PixelAt(x, y) >> 24); };
    const auto expected = [](float darkness) { return 255.0f * (1.0f - darkness) + 0.12f * 255.0f * darkness; };
    EXPECT_NEAR(red(270, 480), expected(light->DarknessAt(0.0f)), 4.0f);
    // The corner is about 1100 canvas units from the centre (540 across, 960 down), well past the
    // rim at 800.
    EXPECT_NEAR(red(2, 2), expected(light->DarknessAt(1100.0f)), 4.0f);

    // The light follows its pivot, up and down as well as sideways.
    light->SetIntensity(1.0f);
    for (const Vec2 pivot : {Vec2{0.5f, 0.1f}, Vec2{0.9f, 0.5f}, Vec2{0.5f, 0.9f}}) {
        light->Rect().pivot = pivot;
        platform_.BeginFrame(Color::Black());
        SceneDrawer::DrawScene(platform_.GetRenderer());
        platform_.EndFrame();
        // The pivot is a fraction of the stretched rectangle, so scaling it by the picture size
        // gives the pixel under the light: {0.5, 0.1} becomes (270, 96).
        const int x = static_cast<int>(pivot.x * 540.0f);
        const int y = static_cast<int>(pivot.y * 960.0f);
        EXPECT_EQ(platform_.PixelAt(x, y), 0xFFFFFFFFu) << pivot.x << "," << pivot.y;
    }
}

}  // namespace
}  // namespace eng
