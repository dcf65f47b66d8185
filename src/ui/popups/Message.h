#pragma once
// What a message dialog shows: a title, a body and one or two buttons.
// A message with a confirm text must carry a confirm action.

#include <functional>
#include <string>
#include <utility>

struct Message {
  std::string Title;
  std::string Body;
  std::string ButtonConfirmText;
  std::string ButtonCancelText;
  std::function<void()> ConfirmAction;
  std::function<void()> CancelAction;

  Message& ConfirmCall(std::function<void()> action) {
    ConfirmAction = std::move(action);
    return *this;
  }
  Message& CancelCall(std::function<void()> action) {
    CancelAction = std::move(action);
    return *this;
  }
};
