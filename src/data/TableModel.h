#pragma once
// A loaded designer table: its records in file order. Lookups scan the rows;
// the tables hold a few dozen rows at most.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

template <class R>
class TableModel {
 public:
  using Identifier = typename R::IdentifierType;

  TableModel(std::vector<R> records, std::string assetName)
      : _records(std::move(records)), _assetName(std::move(assetName)) {}

  // The first record with this identifier, or nullptr. Records cannot be
  // edited in a built game; asking for an editable one only says so.
  const R* GetRecord(Identifier identifier, bool editableRecord = false) const {
    if (editableRecord) {
      eng::Log::Error("Editing " + _assetName + " records at run time does not work in a built game");
    }
    ++_lookups;
    for (const R& record : _records) {
      if (record.Identifier() == identifier) return &record;
    }
    return nullptr;
  }

  const std::vector<R>& Records() const { return _records; }
  const std::string& AssetName() const { return _assetName; }
  // How many lookups this table has answered; lets tests see that
  // cross-references are resolved once.
  std::size_t LookupCount() const { return _lookups; }

 private:
  std::vector<R> _records;
  std::string _assetName;
  mutable std::size_t _lookups = 0;
};
