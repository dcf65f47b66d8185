#pragma once
// The save file's conversions: the tree to XML and back, and XML to one line
// of Base64 holding the Triple DES cipher of its UTF-8 bytes and back.

#include <optional>
#include <string>
#include <string_view>

#include "state/GameData.h"

#ifndef GH_SAVE_KEY_PHRASE
#define GH_SAVE_KEY_PHRASE "GrimSave10"
#endif

class Encryptor {
 public:
  // The key phrase of the cipher (10 ASCII characters, fixed for the build).
  // Files written under another phrase cannot be read.
  static inline std::string hash = GH_SAVE_KEY_PHRASE;

  template <class T>
  static std::string Serialize(const T& tree);
  // A new tree with new-game values, filled in from the XML; nullopt (and the
  // reason in `error`) when the text is not XML of that shape.
  template <class T>
  static std::optional<T> Deserialize(std::string_view xml, std::string* error = nullptr);

  static std::string Encrypt(std::string_view text);
  // nullopt on bad Base64, a bad length or bad padding.
  static std::optional<std::string> Decrypt(std::string_view base64, std::string* error = nullptr);
};

template <>
std::string Encryptor::Serialize<GameData>(const GameData& tree);
template <>
std::optional<GameData> Encryptor::Deserialize<GameData>(std::string_view xml, std::string* error);
