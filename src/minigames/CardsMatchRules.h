#pragma once
// The rules of the cards match without its screen: the deck, the two cards
// turned, the pairs found and when finding them ends the game. The dialog
// animates what these rules decide and times the comparison.

#include <array>
#include <string>
#include <vector>

#include "data/Identifiers.h"

class CardsMatchRules {
 public:
  // The faces in deal order; a deck of N cards uses the first N / 2 of them.
  static constexpr std::array<ScrollDataIdentifier, 8> kFaces{
      ScrollDataIdentifier::Vampirism, ScrollDataIdentifier::Vision, ScrollDataIdentifier::Strenght,
      ScrollDataIdentifier::Healing,   ScrollDataIdentifier::Portal, ScrollDataIdentifier::Gold,
      ScrollDataIdentifier::Ice,       ScrollDataIdentifier::Fire,
  };
  static constexpr int kMaxSlots = static_cast<int>(kFaces.size()) * 2;

  enum class PickResult { First, Second, Ignored };

  // `slots` is made even and kept within 2 .. 16.
  CardsMatchRules(int slots, int gameGuesses);

  // The deck before shuffling: slot i gets face i mod (slots / 2).
  static std::vector<ScrollDataIdentifier> DealCards(int slots);
  // A uniform in-place shuffle on the shared random source.
  static void Shuffle(std::vector<ScrollDataIdentifier>& deck);

  // Deals and shuffles a new deck.
  void AddGameCards();
  // A card turned by the player: the first or second of a try, or ignored when
  // two are turned already, when it is the first card again, or when the slot is
  // not on the table.
  PickResult Pick(int slot);
  // Compares the two turned cards and clears both guesses (the next pick starts
  // a new try). A pair is recorded in MatchIds; true for a pair.
  bool CheckIfTheCardsMatch();
  // Counts a pair found; true when it was the last pair to find.
  bool CountCorrectGuess();
  // The try that has just turned its second card.
  void CountGuess() { ++_countGuesses; }

  int Slots() const { return _slots; }
  const std::vector<ScrollDataIdentifier>& GameCards() const { return _gameCardsList; }
  const std::vector<std::string>& MatchIds() const { return _matchIds; }
  int CountGuesses() const { return _countGuesses; }
  int CountCorrectGuesses() const { return _countCorrectGuesses; }
  int GameGuesses() const { return _gameGuesses; }
  int FirstGuessIndex() const { return _firstGuessIndex; }
  int SecondGuessIndex() const { return _secondGuessIndex; }

 private:
  int _slots;
  std::vector<ScrollDataIdentifier> _gameCardsList;
  std::vector<std::string> _matchIds;
  bool _firstGuess = false;
  bool _secondGuess = false;
  int _countGuesses = 0;
  int _countCorrectGuesses = 0;
  int _gameGuesses = 0;
  int _firstGuessIndex = -1;
  int _secondGuessIndex = -1;
  std::string _firstCardGuess;
  std::string _secondCardGuess;
};
