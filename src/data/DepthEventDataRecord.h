/*
 * Holds one depth event's texts and its positive flag behind read-only getters. The fields are
 * private and there are no setters, so filling them is left to the befriended TableSchema
 * specialisation.
 */
#pragma once

#include <string>

#include "data/DatasheetType.h"
#include "data/Identifiers.h"

template <class R>
struct TableSchema;

// One row of the DepthEventData table; shared and read-only once loaded.
class DepthEventDataRecord {
 public:
  using IdentifierType = DepthEventDataIdentifier;
  static constexpr DatasheetType Sheet = DatasheetType::DepthEventData;

  DepthEventDataIdentifier Identifier() const { return _identifier; }
  // The text getters return references into the record, valid only as long as the record itself.
  const std::string& TitleEn() const { return _titleEn; }
  const std::string& DescriptionEn() const { return _descriptionEn; }
  bool Positive() const { return _positive; }

 private:
  friend struct TableSchema<DepthEventDataRecord>;

  DepthEventDataIdentifier _identifier = DepthEventDataIdentifier::None;
  std::string _titleEn;
  std::string _descriptionEn;
  bool _positive = false;
};
