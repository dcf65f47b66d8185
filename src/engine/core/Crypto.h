#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Thin wrappers over OpenSSL libcrypto; nothing here is hand-written cryptography.
class Crypto {
public:
    using Bytes = std::span<const std::uint8_t>;
    using Key16 = std::span<const std::uint8_t, 16>;

    // Does libcrypto's one-time set-up (its default provider, the digest and the
    // cipher the save file uses), which the first Md5 or Triple DES call would
    // otherwise pay for: a start-up runs it on a worker while the window opens.
    // Safe from any thread, at any time; never throws.
    static void Prepare() noexcept;

    static std::array<std::uint8_t, 16> Md5(Bytes bytes);
    static std::array<std::uint8_t, 16> Md5(std::string_view text);
    static std::string Hex(Bytes bytes);  // lower-case

    // Two-key Triple DES (K1 = key[0..8), K2 = key[8..16), K3 = K1), ECB, PKCS#7.
    static std::vector<std::uint8_t> TripleDesEcbEncrypt(Key16 key, Bytes bytes);
    static std::vector<std::uint8_t> TripleDesEcbEncrypt(Key16 key, std::string_view text);
    // nullopt when the length is not a whole number of blocks or the padding is bad.
    static std::optional<std::vector<std::uint8_t>> TripleDesEcbDecrypt(Key16 key, Bytes bytes);

    // Standard alphabet with "=" padding and no line breaks.
    static std::string Base64Encode(Bytes bytes);
    static std::string Base64Encode(std::string_view text);
    // Strict: only the alphabet, length a multiple of 4, padding only at the
    // end, unused bits zero; no white space. nullopt otherwise.
    static std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);
};

}  // namespace eng
