#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Clickable.h"
#include "engine/ui/Image.h"

namespace eng {

class Label;

// A button showing the chosen option; a tap opens the list of options below it
// (above it when there is no room). Choosing one closes the list and raises
// OnValueChanged; a tap outside the list closes it unchanged.
//
//   auto* pick = panel->AddChild<eng::Dropdown>("EnemyDropdown");
//   pick->Rect().sizeDelta = {600, 110};
//   pick->SetOptions({"Rat", "Bat", "Ghost"});
//   pick->OnValueChanged.Subscribe([](int index) { ... });
//
// The open list lives at the top of the dropdown's root (scene or persistent) so
// it is drawn above everything; its rows are buttons named "Item <i>: <text>" and
// the catcher behind it is "Dropdown Blocker", for scripts. A long list is laid
// out in columns (SetColumns), filled row by row, and kept inside the canvas.
class Dropdown : public Image, public Clickable {
public:
    explicit Dropdown(std::string name = "Dropdown");

    Event<int> OnValueChanged;

    const std::vector<std::string>& Options() const { return options_; }
    // Keeps the value when still in range, else 0.
    void SetOptions(std::vector<std::string> options);
    int Value() const { return value_; }
    // Clamped to the options; raises OnValueChanged when it changes and notify is set.
    void SetValue(int value, bool notify = true);
    std::string SelectedText() const;

    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool Interactable() const override { return interactable_; }

    Label* Caption() const { return caption_; }
    void SetItemHeight(float height) { itemHeight_ = height; }
    // Columns of the open list (at least 1); each as wide as the dropdown unless
    // a column width is given.
    void SetColumns(int columns, float columnWidth = 0.0f) {
        columns_ = columns < 1 ? 1 : columns;
        columnWidth_ = columnWidth;
    }
    int Columns() const { return columns_; }
    void SetListColor(Color color) { listColor_ = color; }
    void SetItemColors(Color normal, Color selected) {
        itemColor_ = normal;
        selectedItemColor_ = selected;
    }

    bool IsOpen() const;
    void Open();
    void Close();
    void OnTap() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();

    std::vector<std::string> options_;
    int value_ = 0;
    bool interactable_ = true;
    float itemHeight_ = 0.0f;  // 0: the dropdown's own height
    int columns_ = 1;
    float columnWidth_ = 0.0f;  // 0: the dropdown's own width
    Color listColor_{0.12f, 0.1f, 0.14f, 0.97f};
    Color itemColor_{0.2f, 0.18f, 0.24f, 1.0f};
    Color selectedItemColor_{0.42f, 0.32f, 0.16f, 1.0f};
    Label* caption_ = nullptr;
    Node* blocker_ = nullptr;  // open list: the tap catcher and the list, both under the root
    Node* list_ = nullptr;
};

}  // namespace eng
