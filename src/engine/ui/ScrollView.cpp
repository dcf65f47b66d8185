/*
 * Scrolls by sliding one content node, pinned to the view's top edge and stretched to its width,
 * upwards by the scroll position.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

namespace eng {

ScrollView::ScrollView(std::string name) : RectMask(std::move(name)) {
    content_ = AddChild<Node>("Content");
    RectTransform& rect = content_->Rect();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 0.0f};
    rect.pivot = {0.5f, 0.0f};
    rect.sizeDelta = {0.0f, 0.0f};
}

void ScrollView::SetContentHeight(float height) {
    contentHeight_ = std::max(0.0f, height);
    content_->Rect().sizeDelta.y = contentHeight_;
    // Clamps again, as the range may have shrunk: in an 800-unit view, content cut from 2400 to
    // 1000 moves position 1600 to 200.
    ScrollTo(position_);
}

float ScrollView::MaxScroll() const { return std::max(0.0f, contentHeight_ - Size().y); }

void ScrollView::ScrollTo(float position) {
    position_ = std::clamp(position, 0.0f, MaxScroll());
    content_->Rect().anchoredPosition.y = -position_;
}

}  // namespace eng
