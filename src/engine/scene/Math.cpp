/*
 * Parses hex colors and builds and inverts 2D affine transforms, reporting bad text or a
 * degenerate matrix as nullopt.
 */
#include "engine/scene/Math.h"

#include <numbers>

namespace eng {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> Color::TryFromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha stays 1 when the text has only six digits.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = HexDigit(text[i]);
        const int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "80" gives 8 * 16 + 0 = 128, so about 0.502.
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

Color Color::FromHex(std::string_view text, Color fallback) {
    return TryFromHex(text).value_or(fallback);
}

Transform2D Transform2D::Rotation(float degrees) {
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    // At 90 degrees c is 0 and s is 1, so (1, 0) maps to (0, 1), which is down.
    return {c, s, -s, c, 0.0f, 0.0f};
}

std::optional<Transform2D> Transform2D::Inverse() const {
    const float det = Determinant();
    // The determinant multiplies both scales: 0.0000005 on each axis gives 2.5e-13 and counts as
    // degenerate.
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    const float inv = 1.0f / det;
    Transform2D r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Needs the inverted r.a to r.d set above. Scale 2 with tx 10 gives r.a 0.5 and r.tx -5,
    // taking 14 back to 2.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

}  // namespace eng
