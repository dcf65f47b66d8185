#include "engine/core/Crypto.h"

#include <memory>
#include <openssl/evp.h>
#include <stdexcept>

namespace eng {
namespace {

Crypto::Bytes AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

constexpr std::size_t kBlock = 8;

// Runs one two-key Triple DES ECB pass with PKCS#7 padding; nullopt when
// libcrypto refuses (for decryption: a bad final block, i.e. bad padding).
std::optional<std::vector<std::uint8_t>> RunCipher(Crypto::Key16 key, Crypto::Bytes in, bool encrypt) {
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
    std::vector<std::uint8_t> out(in.size() + kBlock);
    int written = 0;
    // EVP takes int lengths; the game's payloads are a few kilobytes.
    if (in.size() > static_cast<std::size_t>(INT32_MAX - 16)) return std::nullopt;
    if (!in.empty() &&
        EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1) {
        return std::nullopt;
    }
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

void Crypto::Prepare() noexcept {
    try {
        const std::array<std::uint8_t, 16> key{};
        (void)Md5(std::string_view("Grimhollow"));
        (void)TripleDesEcbDecrypt(key, TripleDesEcbEncrypt(key, std::string_view("Grimhollow")));
    } catch (...) {
        // The save's own first use reports a missing cipher; nothing to add here.
    }
}

std::array<std::uint8_t, 16> Crypto::Md5(Bytes bytes) {
    std::array<std::uint8_t, 16> digest{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 || size != 16) {
        throw std::runtime_error("MD5 is not available from libcrypto");
    }
    return digest;
}

std::array<std::uint8_t, 16> Crypto::Md5(std::string_view text) { return Md5(AsBytes(text)); }

std::string Crypto::Hex(Bytes bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::vector<std::uint8_t> Crypto::TripleDesEcbEncrypt(Key16 key, Bytes bytes) {
    auto out = RunCipher(key, bytes, true);
    if (!out) throw std::runtime_error("two-key Triple DES is not available from libcrypto");
    return std::move(*out);
}

std::vector<std::uint8_t> Crypto::TripleDesEcbEncrypt(Key16 key, std::string_view text) {
    return TripleDesEcbEncrypt(key, AsBytes(text));
}

std::optional<std::vector<std::uint8_t>> Crypto::TripleDesEcbDecrypt(Key16 key, Bytes bytes) {
    if (bytes.empty() || bytes.size() % kBlock != 0) return std::nullopt;
    return RunCipher(key, bytes, false);
}

std::string Crypto::Base64Encode(Bytes bytes) {
    if (bytes.empty()) return {};
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string Crypto::Base64Encode(std::string_view text) { return Base64Encode(AsBytes(text)); }

std::optional<std::vector<std::uint8_t>> Crypto::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    if (text.empty()) return std::vector<std::uint8_t>{};
    // libcrypto's decoder forgives white space and loose padding; the save file
    // format does not, so the text is checked here first.
    std::size_t padding = 0;
    if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t body = text.size() - padding;
    for (std::size_t i = 0; i < body; ++i) {
        if (Sextet(text[i]) < 0) return std::nullopt;
    }
    // The bits after the last byte must be zero (only one text per byte string).
    if (padding == 1 && (Sextet(text[body - 1]) & 0x03) != 0) return std::nullopt;
    if (padding == 2 && (Sextet(text[body - 1]) & 0x0f) != 0) return std::nullopt;

    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0 || static_cast<std::size_t>(n) != out.size()) return std::nullopt;
    // The decoder fills whole groups of three; the padding's bytes are not data.
    out.erase(out.end() - static_cast<std::ptrdiff_t>(padding), out.end());
    return out;
}

}  // namespace eng
