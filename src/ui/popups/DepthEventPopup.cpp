/*
 * Shows one depth event record handed over as extra data. The constructor lays out empty labels,
 * the picture and both marks; Open fills them from the record and leaves one mark visible. Nothing
 * in the game state is read or changed here, so closing the dialog has no effect on the event.
 */
#include "ui/popups/DepthEventPopup.h"

#include "data/DepthEventDataRecord.h"
#include "dungeon/DungeonLinks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"

DepthEventPopup::DepthEventPopup() : BasePopup("DepthEventPopup") {
  Rect().Stretch();
  popup_style::Backdrop(*this);
  auto* panel = popup_style::Panel(*this, {960.0f, 1080.0f});
  _titleLabel = popup_style::Text(*panel, "Title", 70.0f, 120.0f, popup_style::kTitleSize, popup_style::kTitleColor);
  _eventImage = panel->AddChild<eng::Image>("EventImage");
  _eventImage->SetPreserveAspect(true);
  _eventImage->SetRaycastTarget(false);
  _eventImage->Rect().anchorMin = _eventImage->Rect().anchorMax = {0.5f, 0.0f};
  _eventImage->Rect().anchoredPosition = {0.0f, 340.0f};
  _eventImage->Rect().sizeDelta = {260.0f, 260.0f};
  // Both marks are built on the same spot, which works because Open activates exactly one of them
  // for a record.
  auto mark = [panel](const char* name, const char* texture) {
    auto* image = panel->AddChild<eng::Image>(name);
    image->SetTexture(texture);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    image->Rect().anchorMin = image->Rect().anchorMax = {0.5f, 0.0f};
    image->Rect().anchoredPosition = {170.0f, 440.0f};
    image->Rect().sizeDelta = {110.0f, 110.0f};
    return image;
  };
  _positive = mark("PositiveMark", "Textures/UI/Positive");
  _negative = mark("NegativeMark", "Textures/UI/Negative");
  _bodyLabel = popup_style::Text(*panel, "Body", 500.0f, 300.0f, popup_style::kBodySize, popup_style::kBodyColor);
  auto* ok = popup_style::TextButton(*panel, "OkButton", "OK", {0.0f, 400.0f});
  ok->OnClick.Subscribe([this] { CloseAndDestroy(); });
  // Only stored here: BasePopup::Awake subscribes the close, so the pointer must be set before the
  // dialog joins the tree.
  X_Button = popup_style::CloseButton(*panel);
}

void DepthEventPopup::Open(const std::any& extraData) {
  BasePopup::Open(extraData);
  // The extra data holds a pointer, so the cast yields a pointer to that pointer, and both levels
  // can be null. The type must match exactly: a pointer to a non-const record is treated as no
  // record.
  const DepthEventDataRecord* const* record = ExtraAs<const DepthEventDataRecord*>(extraData);
  if (record == nullptr || *record == nullptr) return;
  const DepthEventDataRecord& event = **record;
  _titleLabel->SetText(event.TitleEn());
  _bodyLabel->SetText(event.DescriptionEn());
  // The picture is found by the enum name of the event's identifier.
  _eventImage->SetTexture(dungeon_links::GetTexture(std::string(EnumName(event.Identifier())), "DepthEvents"));
  _positive->SetActive(event.Positive());
  _negative->SetActive(!event.Positive());
}

void DepthEventPopup::RegisterTemplate() {
  PopupsManager::RegisterTemplate(PopupsTypes::DepthEventPopup, [] { return std::make_unique<DepthEventPopup>(); });
}
