/*
 * Compares the Crypto helpers with fixed known answers: MD5 digests, two-key triple DES in ECB
 * mode and Base64. Expected bytes are written as hex text, so cipher and hash results go through
 * Crypto::Hex before they are compared. The cipher and Base64 cases are also run backwards to get
 * the plain text again. Input that cannot be decoded must give an empty result, not an exception
 * or partial data.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Crypto.h"

using eng::Crypto;

namespace {

// Takes two digits per step, so "0a5a" gives 0x0a, 0x5a and a lone last digit is dropped.
// std::stoi throws when a pair does not start with a hex digit.
std::vector<std::uint8_t> FromHex(std::string_view hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

// The copy is unchecked, so hex may hold at most 32 digits. Fewer leave the tail of the key zero.
std::array<std::uint8_t, 16> Key(std::string_view hex) {
    std::array<std::uint8_t, 16> key{};
    auto bytes = FromHex(hex);
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

const auto kKey = Key("0123456789abcdeffedcba9876543210");

}  // namespace

TEST(Crypto, Md5MatchesTheReferenceSuite) {
    // The 62-character case has no room in its first 64-byte block for the marker byte and the
    // 8-byte length (62 + 1 + 8 = 71), so the padding spills into a second block.
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(Crypto::Hex(Crypto::Md5(std::string_view(text))), digest) << '"' << text << '"';
    }
}

// Expected cipher texts come from `openssl enc -des-ede-ecb -K 0123456789abcdeffedcba9876543210`.
TEST(Crypto, TripleDesMatchesOpenSslCommandLine) {
    // Padding is 1 to 8 bytes: 43 characters become 48 bytes. ECB enciphers equal blocks alike,
    // which is why the second result ends in the whole first one.
    const std::pair<const char*, const char*> cases[] = {
        {"", "2e24eeb85aef49ae"},                  // a whole block of padding
        {"12345678", "41d2ffba3cdc15fe2e24eeb85aef49ae"},  // exact block: a padding block follows
        {"The quick brown fox jumps over the lazy dog",
         "ae904afd69fe1c514be1efd932e34fac4bbc5fdd3ab5e1b2cb9ae6e2d4d1c7a1d220e6401b8e51c44510853e183b5174"},
    };
    for (const auto& [plain, cipher] : cases) {
        const auto encrypted = Crypto::TripleDesEcbEncrypt(kKey, std::string_view(plain));
        EXPECT_EQ(Crypto::Hex(encrypted), cipher) << plain;
        const auto decrypted = Crypto::TripleDesEcbDecrypt(kKey, encrypted);
        ASSERT_TRUE(decrypted) << plain;
        EXPECT_EQ(std::string(decrypted->begin(), decrypted->end()), plain);
    }
}

TEST(Crypto, TripleDesDecryptRejectsBadInput) {
    const auto good = Crypto::TripleDesEcbEncrypt(kKey, std::string_view("The quick brown fox jumps over the lazy dog"));

    auto truncated = good;
    truncated.pop_back();
    EXPECT_FALSE(Crypto::TripleDesEcbDecrypt(kKey, truncated)) << "not a whole number of blocks";
    EXPECT_FALSE(Crypto::TripleDesEcbDecrypt(kKey, std::vector<std::uint8_t>{})) << "empty";

    // The last block deciphering to garbage means the padding does not check out.
    auto tampered = good;
    // ECB deciphers each block on its own, so only a change in the last block reaches the padding.
    tampered.back() ^= 0x5a;
    EXPECT_FALSE(Crypto::TripleDesEcbDecrypt(kKey, tampered));

    // A wrong key shows only through the padding, and by chance some keys would leave it valid.
    // Another key or text here needs its outcome checked again.
    const auto otherKey = Key("00112233445566778899aabbccddeeff");
    EXPECT_FALSE(Crypto::TripleDesEcbDecrypt(otherKey, good)) << "another key";
}

TEST(Crypto, Base64MatchesTheStandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(Crypto::Base64Encode(std::string_view(plain)), text);
        const auto decoded = Crypto::Base64Decode(text);
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
    // Both high alphabet characters, and no line breaks in long output.
    const std::vector<std::uint8_t> high = {0xfb, 0xff, 0xbf};
    // The 24 bits split into 62, 63, 62, 63, the two highest alphabet positions.
    EXPECT_EQ(Crypto::Base64Encode(high), "+/+/");
    const std::string longText = Crypto::Base64Encode(std::string(300, 'x'));
    EXPECT_EQ(longText.find('\n'), std::string::npos);
    // 300 bytes are 100 groups of three, each giving four characters.
    EXPECT_EQ(longText.size(), 400u);
}

TEST(Crypto, Base64DecodeIsStrict) {
    // In "Zh==" the h is 33, binary 100001, and its low four bits belong to no byte. In "Zm9=" the
    // 9 is 61, binary 111101, with two such bits.
    const char* bad[] = {
        "Zg",        // missing padding
        "Zg=",       // length not a multiple of 4
        "Zm9v\n",    // line break
        "Zm 9v",     // space
        "Zm9v====",  // too much padding
        "Z===",      // three padding characters
        "Zg=a",      // padding in the middle
        "=Zg=",
        "Zh==",      // unused bits set ("Zg==" is the only spelling of "f")
        "Zm9=",
        "Zm9-",      // URL-safe alphabet is not the standard one
        "Zm9_",
    };
    for (const char* text : bad) EXPECT_FALSE(Crypto::Base64Decode(text)) << '"' << text << '"';
}
