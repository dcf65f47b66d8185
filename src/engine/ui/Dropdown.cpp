/*
 * Shows the chosen option in a caption and lets a tap open a list to choose from. Open builds a
 * full-size catcher and then the list under the topmost parent, and each row calls SetValue
 * followed by Close. Both nodes live outside the dropdown's own subtree, so Close has to remove
 * them, also when the dropdown is destroyed or its options change. Refresh copies the chosen text
 * to the caption, which is null until Awake.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TreeSearch.h"

namespace eng {

Dropdown::Dropdown(std::string name) : Image(std::move(name)) {}

void Dropdown::Awake() {
    caption_ = AddChild<Label>("Label");
    caption_->Rect().Stretch();
    caption_->Rect().sizeDelta = Vec2{-40.0f, 0.0f};  // a margin on both sides
    caption_->SetFontSize(40.0f);
    caption_->SetWrap(false);
    caption_->SetAlignment(HorizontalAlign::Left, VerticalAlign::Middle);
    Refresh();
}

void Dropdown::OnDestroy() {
    Close();
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // Falls back to 0 without raising OnValueChanged.
    if (value_ < 0 || value_ >= static_cast<int>(options_.size())) value_ = 0;
    Close();
    Refresh();
}

void Dropdown::SetValue(int value, bool notify) {
    // Handled first because the clamp below would get an upper bound of -1, under its lower bound
    // of 0.
    if (options_.empty()) {
        value_ = 0;
        Refresh();
        return;
    }
    value = std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
    const bool changed = value != value_;
    value_ = value;
    Refresh();
    if (changed && notify) OnValueChanged.Invoke(value_);
}

std::string Dropdown::SelectedText() const {
    if (value_ < 0 || value_ >= static_cast<int>(options_.size())) return {};
    return options_[static_cast<size_t>(value_)];
}

void Dropdown::Refresh() {
    if (caption_ && InSubtree(*this, caption_)) caption_->SetText(SelectedText());
}

bool Dropdown::IsOpen() const {
    // The pointer is looked up in the live scene before it is followed, since the list may have
    // gone with its scene.
    return list_ != nullptr && InLiveScene(list_) && !list_->IsDestroyed();
}

void Dropdown::OnTap() {
    if (!interactable_) return;
    if (IsOpen())
        Close();
    else
        Open();
}

void Dropdown::Open() {
    Close();
    if (options_.empty()) return;
    Node* root = this;
    while (root->Parent()) root = root->Parent();

    auto* blocker = root->AddChild<Button>("Dropdown Blocker");
    // Added before the list, so it lies under the list and catches the taps that miss it.
    blocker->Rect().Stretch();
    blocker->SetColor(Color::Clear());
    blocker->SetPressScale(1.0f);
    blocker->OnClick.Subscribe([this] { Close(); });
    blocker_ = blocker;

    const eng::Rect here = CanvasRect();
    const float rowHeight = itemHeight_ > 0.0f ? itemHeight_ : here.height;
    const float columnWidth = columnWidth_ > 0.0f ? columnWidth_ : here.width;
    const size_t columns = static_cast<size_t>(columns_);
    // Rounds up: 7 options in 3 columns give (7 + 2) / 3 = 3 rows.
    const size_t rows = (options_.size() + columns - 1) / columns;
    const float width = columnWidth * static_cast<float>(std::min(columns, options_.size()));
    const float height = rowHeight * static_cast<float>(rows);
    // Opens upwards only when the list would overrun the bottom edge and fits above.
    const bool below = here.Bottom() + height <= kCanvasHeight || here.y < height;
    auto* list = root->AddChild<Image>("Dropdown List");
    list->SetColor(listColor_);
    RectTransform& rt = list->Rect();
    rt.anchorMin = rt.anchorMax = Vec2{0.0f, 0.0f};
    rt.pivot = Vec2{0.0f, 0.0f};
    rt.sizeDelta = Vec2{width, height};
    // A list wider than the canvas would make the upper bound negative; holding it at 0 keeps the
    // clamp valid and starts the list at the left edge.
    const float x = std::clamp(here.x, 0.0f, std::max(0.0f, kCanvasWidth - width));
    rt.anchoredPosition = Vec2{x, below ? here.Bottom() : here.y - height};
    list_ = list;

    for (size_t i = 0; i < options_.size(); ++i) {
        auto* item = list->AddChild<Button>("Item " + std::to_string(i) + ": " + options_[i]);
        RectTransform& irt = item->Rect();
        irt.anchorMin = irt.anchorMax = Vec2{0.0f, 0.0f};
        irt.pivot = Vec2{0.0f, 0.0f};
        irt.sizeDelta = Vec2{columnWidth - 8.0f, rowHeight - 6.0f};
        // With 3 columns, option 5 lands in column 2, row 1, both counted from 0. The offsets 4
        // and 3 are half of the 8 and 6 taken off the size, which centres the item in its cell.
        irt.anchoredPosition = Vec2{columnWidth * static_cast<float>(i % columns) + 4.0f,
                                    rowHeight * static_cast<float>(i / columns) + 3.0f};
        item->SetColor(static_cast<int>(i) == value_ ? selectedItemColor_ : itemColor_);
        item->SetPressScale(1.0f);
        auto* text = item->AddChild<Label>("Label", options_[i]);
        text->Rect().Stretch();
        text->Rect().sizeDelta = Vec2{-40.0f, 0.0f};
        text->SetFontSize(caption_ ? caption_->FontSize() : 40.0f);
        text->SetWrap(false);
        text->SetAlignment(HorizontalAlign::Left, VerticalAlign::Middle);
        const int index = static_cast<int>(i);
        item->OnClick.Subscribe([this, index] {
            SetValue(index);
            Close();
        });
    }
}

void Dropdown::Close() {
    // The list and the catcher may already be gone with their scene.
    if (list_ && InLiveScene(list_)) list_->Destroy();
    if (blocker_ && InLiveScene(blocker_)) blocker_->Destroy();
    list_ = nullptr;
    blocker_ = nullptr;
}

}  // namespace eng
