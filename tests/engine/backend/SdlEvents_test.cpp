/*
 * Feeds key, window and controller input through SDL's own queue and checks what SdlPlatform hands
 * back from PollEvent. A test pushes input, then calls Drain, which turns what is waiting into
 * short strings that are compared, in order, as one list. Drain also empties the queue, so a check
 * sees just what came after the one before it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// What the window system's events become for the game, through the real SDL
// window (on SDL's dummy video driver) and a virtual controller.
class SdlEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        // The dummy window never has the keyboard, and SDL keeps controllers
        // quiet for programs in the background unless told otherwise.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SdlPlatform::Options options;
        options.rememberPlacement = false;
        platform = std::make_unique<SdlPlatform>(options);
        ASSERT_TRUE(platform->Ok()) << platform->Error();
        // Whatever creating the window reported is thrown away here, or it would head the first
        // list a test compares.
        Drain();
    }
    void TearDown() override { platform.reset(); }

    // Everything the platform reports now, as "Key:Right", "FocusLost", ...
    std::vector<std::string> Drain() {
        std::vector<std::string> out;
        PlatformEvent e;
        while (platform->PollEvent(e)) {
            switch (e.type) {
                case PlatformEvent::Type::Key: out.push_back("Key:" + e.key); break;
                case PlatformEvent::Type::FocusLost: out.push_back("FocusLost"); break;
                case PlatformEvent::Type::FocusGained: out.push_back("FocusGained"); break;
                case PlatformEvent::Type::Hidden: out.push_back("Hidden"); break;
                case PlatformEvent::Type::Shown: out.push_back("Shown"); break;
                // Other event types are dropped, so a test cannot notice them.
                default: break;
            }
        }
        return out;
    }
    void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        // Zeroed, so the repeat field is 0 and the event reads as a fresh press. SDL_PushEvent
        // copies it into the queue, so a local is enough.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = platform->WindowId();
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    void PushWindow(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = platform->WindowId();
        e.window.event = what;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<SdlPlatform> platform;
};

TEST_F(SdlEventsTest, KeysAndWindowStatesBecomeTheGamesEvents) {
    PushKey(SDLK_RIGHT);
    PushKey(SDLK_TAB);
    PushKey(SDLK_TAB, KMOD_LSHIFT);
    PushKey(SDLK_F11);                // fullscreen is the window's business, not the game's
    PushKey(SDLK_RETURN, KMOD_LALT);  // the same
    PushKey(SDLK_RETURN);
    // Six presses give four entries. Shift shows up as a prefix of the key's name.
    EXPECT_EQ(Drain(), (std::vector<std::string>{"Key:Right", "Key:Tab", "Key:Shift+Tab", "Key:Return"}));

    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(Drain(), (std::vector<std::string>{"FocusLost", "Hidden"}));
    // A pushed event does not minimise the window itself, so this answer has to follow from the
    // events Drain has just polled.
    EXPECT_FALSE(platform->IsVisible());
    PushWindow(SDL_WINDOWEVENT_RESTORED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Drain(), (std::vector<std::string>{"Shown", "FocusGained"}));
    EXPECT_TRUE(platform->IsVisible());
}

TEST_F(SdlEventsTest, AControllerPluggedInDuringPlayWorksAtOnce) {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    // A negative index is SDL's failure value; the test is then skipped, not failed.
    if (index < 0) GTEST_SKIP() << "no virtual controllers in this SDL: " << SDL_GetError();
    Drain();  // the platform opens it when it is announced
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    // SDL reads a virtual device's state when it updates, so press and release each need their own
    // update; with a single one at the end the button would seem never to have moved.
    auto press = [&](SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(stick, button, 1);
        SDL_JoystickUpdate();
        SDL_JoystickSetVirtualButton(stick, button, 0);
        SDL_JoystickUpdate();
    };
    auto axis = [&](SDL_GameControllerAxis which, Sint16 value) {
        SDL_JoystickSetVirtualAxis(stick, which, value);
        SDL_JoystickUpdate();
    };
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    press(SDL_CONTROLLER_BUTTON_A);
    press(SDL_CONTROLLER_BUTTON_B);
    press(SDL_CONTROLLER_BUTTON_START);
    press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);  // not used by the game
    axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    axis(SDL_CONTROLLER_AXIS_LEFTX, -31000);  // held: no second step
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    // Six presses and four stick moves give seven entries: the shoulder button, the move from
    // -30000 to -31000 and the return to 0 add none.
    EXPECT_EQ(Drain(), (std::vector<std::string>{"Key:Right", "Key:Up", "Key:Return", "Key:Escape", "Key:Menu",
                                                 "Key:Left", "Key:Down"}));
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    // Lets the platform see the controller's removal while it still exists.
    Drain();
}

}  // namespace
}  // namespace eng
