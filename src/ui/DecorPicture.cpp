/*
 * Builds one scenery picture with its anchor in the parent's bottom-left corner and its pivot in
 * the middle; the caller sets the position afterwards.
 */
#include "ui/DecorPicture.h"

#include "engine/ui/Image.h"

eng::Image* DecorPicture(eng::Node& parent, const std::string& name, const std::string& texture, eng::Vec2 size) {
  auto* image = parent.AddChild<eng::Image>(name);
  image->SetTexture(texture);
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  image->Rect().anchorMin = image->Rect().anchorMax = {0.0f, 0.0f};
  image->Rect().pivot = {0.5f, 0.5f};
  image->Rect().sizeDelta = size;
  return image;
}
