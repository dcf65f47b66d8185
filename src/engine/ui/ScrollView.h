#pragma once

#include <string>

#include "engine/ui/Clickable.h"
#include "engine/ui/RectMask.h"

namespace eng {

// A window onto content taller than itself: the content (Content(), anchored to
// the top and as wide as the view) shows only inside the view and moves up as
// the view scrolls. A finger dragged on the view scrolls it; buttons and code
// call ScrollBy. The position stays between 0 (top) and MaxScroll().
//
//   auto* view = panel->AddChild<eng::ScrollView>("CreditsView");
//   auto* text = view->Content()->AddChild<eng::Label>("Text");
//   view->SetContentHeight(2400.0f);
//   view->ScrollBy(600.0f);             // a page down
class ScrollView : public RectMask, public Clickable {
public:
    explicit ScrollView(std::string name = "ScrollView");

    Node* Content() const { return content_; }
    float ContentHeight() const { return contentHeight_; }
    void SetContentHeight(float height);

    float ScrollPosition() const { return position_; }
    float MaxScroll() const;
    void ScrollTo(float position);
    void ScrollBy(float amount) { ScrollTo(position_ + amount); }
    bool AtTop() const { return position_ <= 0.0f; }
    bool AtBottom() const { return position_ >= MaxScroll(); }

    // The view takes the drags that start on it (content that is no button).
    bool IsRaycastTarget() const override { return true; }
    void OnPointerDrag(Vec2 delta) override { ScrollBy(-delta.y); }

private:
    Node* content_ = nullptr;
    float contentHeight_ = 0.0f;
    float position_ = 0.0f;
};

}  // namespace eng
