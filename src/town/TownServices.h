#pragma once
// What a building asks of the town around it (TownPopup implements it and
// hands itself to each building it makes), so no building includes the town.

#include <string>

struct Message;

class TownServices {
 public:
  virtual ~TownServices() = default;
  virtual void OpenItemInfoVisibility(const std::string& rootItemId) = 0;
  virtual void ShowMessage(const Message& message) = 0;
};
