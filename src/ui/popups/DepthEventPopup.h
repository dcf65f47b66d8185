#pragma once
// Announces the floor's depth event: its title, what it does, its picture and
// whether it helps (positive mark) or hurts (negative mark).

#include "ui/popups/BasePopup.h"

namespace eng {
class Image;
class Label;
}

class DepthEventPopup : public BasePopup {
 public:
  DepthEventPopup();

  // Extra data: the event's record (const DepthEventDataRecord*).
  void Open(const std::any& extraData) override;

  eng::Label* TitleLabel() const { return _titleLabel; }
  eng::Label* BodyLabel() const { return _bodyLabel; }
  eng::Image* EventImage() const { return _eventImage; }
  eng::Image* PositiveMark() const { return _positive; }
  eng::Image* NegativeMark() const { return _negative; }

  static void RegisterTemplate();

 private:
  eng::Label* _titleLabel = nullptr;
  eng::Label* _bodyLabel = nullptr;
  eng::Image* _eventImage = nullptr;
  eng::Image* _positive = nullptr;
  eng::Image* _negative = nullptr;
};
