#pragma once
// Turns a table asset's text into a model. Every fault is logged with the
// file, the line and the column; a faulty row is left out (as a missing row),
// a faulty header or quoting leaves no model at all (as a missing asset).

#include <memory>
#include <string_view>

#include "data/Models.h"

class TableLoader {
 public:
  // Instantiated for the eleven record types.
  template <class R>
  static std::shared_ptr<const TableModel<R>> Load(std::string_view fileName, std::string_view text);
};
