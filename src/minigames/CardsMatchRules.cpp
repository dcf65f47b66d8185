/*
 * Deals a shuffled deck of pairs and follows one try at a time through it. AddGameCards must run
 * first, as Pick ignores slots of an empty deck. A try is two accepted picks and then
 * CheckIfTheCardsMatch, which forgets both; the caller reports a pair to CountCorrectGuess.
 */
#include "minigames/CardsMatchRules.h"

#include <algorithm>
#include <utility>

#include "data/EnumNames.h"
#include "engine/core/Random.h"

// Odd counts lose one slot before the limits apply: 7 becomes 6, 1 becomes 0 and then 2, 20
// becomes 16.
CardsMatchRules::CardsMatchRules(int slots, int gameGuesses)
    : _slots(std::clamp(slots - slots % 2, 2, kMaxSlots)), _gameGuesses(gameGuesses) {}

std::vector<ScrollDataIdentifier> CardsMatchRules::DealCards(int slots) {
  std::vector<ScrollDataIdentifier> deck;
  // At least one face, or a count of 1 would take a remainder by zero below.
  const int faces = std::clamp(slots / 2, 1, static_cast<int>(kFaces.size()));
  for (int i = 0; i < slots; ++i) deck.push_back(kFaces[static_cast<std::size_t>(i % faces)]);
  return deck;
}

void CardsMatchRules::Shuffle(std::vector<ScrollDataIdentifier>& deck) {
  const int n = static_cast<int>(deck.size());
  for (int i = 0; i < n; ++i) {
    const int j = eng::Random::Shared().Range(i, n - 1);
    std::swap(deck[static_cast<std::size_t>(i)], deck[static_cast<std::size_t>(j)]);
  }
}

void CardsMatchRules::AddGameCards() {
  _gameCardsList = DealCards(_slots);
  Shuffle(_gameCardsList);
}

CardsMatchRules::PickResult CardsMatchRules::Pick(int slot) {
  if (slot < 0 || slot >= static_cast<int>(_gameCardsList.size())) return PickResult::Ignored;
  const std::string face(EnumName(_gameCardsList[static_cast<std::size_t>(slot)]));
  if (!_firstGuess) {
    _firstGuess = true;
    _firstGuessIndex = slot;
    _firstCardGuess = face;
    return PickResult::First;
  }
  // The card turned first cannot be its own pair.
  if (!_secondGuess && slot != _firstGuessIndex) {
    _secondGuess = true;
    _secondGuessIndex = slot;
    _secondCardGuess = face;
    return PickResult::Second;
  }
  return PickResult::Ignored;
}

bool CardsMatchRules::CheckIfTheCardsMatch() {
  const bool same = _firstGuess && _secondGuess && _firstCardGuess == _secondCardGuess;
  if (same) _matchIds.push_back(_firstCardGuess);
  _firstGuess = _secondGuess = false;
  _firstGuessIndex = _secondGuessIndex = -1;
  _firstCardGuess.clear();
  _secondCardGuess.clear();
  return same;
}

bool CardsMatchRules::CountCorrectGuess() {
  ++_countCorrectGuesses;
  // A goal above the pairs dealt is never met: 4 slots hold 2 pairs, so with a goal of 8 only the
  // countdown ends the game.
  return _countCorrectGuesses == _gameGuesses;
}
