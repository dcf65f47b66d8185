#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiTestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/GamepadKeys.h"
#include "engine/ui/Image.h"
#include "engine/scene/World.h"

namespace eng::testing {
namespace {

// Screens built from buttons in canvas units; every button counts its clicks.
class FocusTest : public UiTest {
protected:
    Button* Add(Node& parent, const std::string& name, Rect r) {
        auto* b = Put<Button>(parent, name, r);
        b->OnClick.Subscribe([this, name] { clicks.push_back(name); });
        return b;
    }
    // A board of rows x cols cells named "r,c", 200 units each with gaps.
    void Board(int rows, int cols) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                Add(Root(), std::to_string(r) + "," + std::to_string(c),
                    Rect{100.0f + 220.0f * c, 300.0f + 220.0f * r, 200.0f, 200.0f});
    }
    // A dialog over everything: a full-screen blocker and two buttons side by side.
    void Dialog() {
        auto* blocker = Put<Image>(Root(), "Blocker", Rect{0, 0, 1080, 1920});
        blocker->SetColor(Color{0, 0, 0, 0.5f});
        Add(*blocker, "No", Rect{140, 1000, 360, 160});
        Add(*blocker, "Yes", Rect{580, 1000, 360, 160});
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (Node* n : FocusNavigator::Candidates()) out.push_back(n->Name());
        return out;
    }
    std::string Focus() {
        Node* n = navigator->Focused();
        return n ? n->Name() : "";
    }
    // Presses keys one by one (through Input, like the window does) and returns where the focus is.
    std::string Keys(std::initializer_list<const char*> keys) {
        for (const char* k : keys) Input::Key(k);
        return Focus();
    }

    std::unique_ptr<FocusNavigator> navigator = std::make_unique<FocusNavigator>();
    FocusNavigator& nav = *navigator;
    std::vector<std::string> clicks;
};

TEST_F(FocusTest, ReadingOrderSkipsDisabledHiddenAndCoveredWidgets) {
    Board(2, 3);
    // Slightly offset buttons of one row still read left to right.
    dynamic_cast<Button*>(Root().FindChild("0,2"))->Rect().anchoredPosition.y += 30.0f;
    EXPECT_EQ(Names(), (std::vector<std::string>{"0,0", "0,1", "0,2", "1,0", "1,1", "1,2"}));

    dynamic_cast<Button*>(Root().FindChild("0,1"))->SetInteractable(false);
    Root().FindChild("1,0")->SetActive(false);
    Root().FindChild("1,1")->SetOpacity(0.0f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"0,0", "0,2", "1,2"}));

    // An open dialog takes the focus alone: the board below cannot be tapped.
    Dialog();
    EXPECT_EQ(Names(), (std::vector<std::string>{"No", "Yes"}));
}

TEST_F(FocusTest, KeysMoveWrapAndPressOnEachScreen) {
    struct Case {
        const char* screen;
        std::initializer_list<const char*> keys;
        const char* focus;
    };
    const Case cases[] = {
        // board of 3 x 3
        {"board", {"Right"}, "0,0"},  // the first key shows the ring on the first widget
        {"board", {"Right", "Right", "Down"}, "1,1"},
        {"board", {"D", "D", "S", "S", "A"}, "2,0"},        // WASD are the arrows
        {"board", {"Right", "Left"}, "0,2"},                // wraps to the row's far end
        {"board", {"Right", "Up"}, "2,0"},                  // and to the column's bottom
        {"board", {"Tab", "Tab", "Tab", "Tab"}, "1,0"},     // reading order across rows
        {"board", {"Tab", "Shift+Tab"}, "2,2"},             // back from the first to the last
        // dialog with two buttons over the board
        {"dialog", {"Tab", "Tab"}, "Yes"},
        {"dialog", {"Tab", "Tab", "Tab"}, "No"},
        {"dialog", {"Right", "Right", "Right"}, "No"},
        {"dialog", {"Down", "Down"}, "No"},                 // nothing below: stays put
    };
    for (const Case& c : cases) {
        Reset();
        navigator.reset();  // a fresh screen starts without focus, as after a scene change
        navigator = std::make_unique<FocusNavigator>();
        Board(3, 3);
        if (std::string(c.screen) == "dialog") Dialog();
        EXPECT_EQ(Keys(c.keys), c.focus) << c.screen << " after " << c.keys.size() << " keys";
        EXPECT_TRUE(navigator->RingShown());
        EXPECT_TRUE(clicks.empty()) << "moving presses nothing";
    }
}

TEST_F(FocusTest, ReturnAndSpacePressTheFocusedWidgetOnlyOnceTheRingShows) {
    Board(1, 2);
    Input::Key("Return");  // shows the ring first
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(Keys({"Right", "Return", "Space"}), "0,1");
    EXPECT_EQ(clicks, (std::vector<std::string>{"0,1", "0,1"}));

    // A pointer hides the ring; the next Return brings it back without pressing.
    nav.HideRing();
    Input::Key("Return");
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_TRUE(nav.RingShown());

    // A focused widget that is then disabled loses the focus.
    dynamic_cast<Button*>(Root().FindChild("0,1"))->SetInteractable(false);
    EXPECT_EQ(Focus(), "");
    Input::Key("Return");
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(FocusTest, ClosingADialogGivesTheFocusBackToTheWidgetItCovered) {
    Board(2, 2);
    EXPECT_EQ(Keys({"Tab", "Tab", "Down"}), "1,1");
    Dialog();
    Node* blocker = Root().FindChild("Blocker");
    dynamic_cast<Button*>(blocker->FindChild("Yes"))->OnClick.Subscribe([blocker] { blocker->Destroy(); });
    EXPECT_EQ(Focus(), "") << "the covered cell cannot be pressed";
    EXPECT_EQ(Keys({"Right", "Right", "Return"}), "");
    EXPECT_EQ(clicks, (std::vector<std::string>{"Yes"}));
    World::Tick(0.0f);  // the dialog goes at the end of the frame
    EXPECT_EQ(Keys({"Left"}), "1,1") << "the first key after the dialog shows the old place";
    EXPECT_EQ(Keys({"Left"}), "1,0");
}

TEST_F(FocusTest, SyntheticControllerDrivesTheSamePaths) {
    Board(2, 2);
    GamepadKeys pad;
    auto button = [](const char* name) { Input::Key(GamepadKeys::KeyForButton(name)); };
    button("dpright");  // shows the ring
    button("dpright");
    button("dpdown");
    EXPECT_EQ(Focus(), "1,1");
    // The stick: one step per push, nothing while held, again after centring.
    for (auto [x, y] : std::initializer_list<std::pair<float, float>>{{-0.9f, 0.1f}, {-1.0f, 0.0f}, {-0.4f, 0.0f}}) {
        if (auto key = pad.Stick(x, y); !key.empty()) Input::Key(key);
    }
    EXPECT_EQ(Focus(), "1,0");
    for (auto [x, y] : std::initializer_list<std::pair<float, float>>{{0.0f, 0.1f}, {0.0f, -0.8f}}) {
        if (auto key = pad.Stick(x, y); !key.empty()) Input::Key(key);
    }
    EXPECT_EQ(Focus(), "0,0");
    button("a");
    EXPECT_EQ(clicks, (std::vector<std::string>{"0,0"}));

    EXPECT_EQ(GamepadKeys::KeyForButton("b"), "Escape");
    EXPECT_EQ(GamepadKeys::KeyForButton("start"), "Menu");
    EXPECT_EQ(GamepadKeys::KeyForButton("leftshoulder"), "");
}

}  // namespace
}  // namespace eng::testing
