/*
 * Holds one trivia question with its options and the position of the right one, filled by the
 * table schema as a friend.
 */
#pragma once

#include <string>
#include <vector>

#include "data/DatasheetType.h"
#include "data/Identifiers.h"

template <class R>
struct TableSchema;

// One row of the TriviaData table; shared and read-only once loaded.
class TriviaDataRecord {
 public:
  using IdentifierType = TriviaDataIdentifier;
  static constexpr DatasheetType Sheet = DatasheetType::TriviaData;

  TriviaDataIdentifier Identifier() const { return _identifier; }
  const std::string& TriviaQuestion() const { return _triviaQuestion; }
  const std::vector<std::string>& Options() const { return _options; }
  int CorrectOptionIndex() const { return _correctOptionIndex; }

 private:
  friend struct TableSchema<TriviaDataRecord>;

  TriviaDataIdentifier _identifier = TriviaDataIdentifier::None;
  std::string _triviaQuestion;
  std::vector<std::string> _options;
  // Counts from 0. The loader guarantees that it points into _options, but a default record has no
  // options for it to point at.
  int _correctOptionIndex = 0;
};
