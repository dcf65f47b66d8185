/*
 * Keeps a picture as one flat RGBA byte array. The constructor forces its length to width x height
 * x 4, with negative sizes taken as 0, and AlphaAt and IsOpaque index it relying on that. Pixels
 * never change after construction, so IsOpaque can keep its first answer.
 */
#include "engine/ui/Texture.h"

#include <utility>

namespace eng {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string name)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0), pixels_(std::move(rgba)),
      name_(std::move(name)) {
    // A short buffer would make every reader run off its end; pad it transparent.
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u, 0);
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, uint32_t rgba, std::string name) {
    const size_t count = static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0);
    std::vector<uint8_t> pixels(count * 4u);
    for (size_t i = 0; i < count; ++i) {
        // Red comes from the top byte: 0x11223344 is stored as 0x11, 0x22, 0x33, 0x44, whatever
        // the machine's byte order.
        pixels[i * 4 + 0] = static_cast<uint8_t>(rgba >> 24);
        pixels[i * 4 + 1] = static_cast<uint8_t>(rgba >> 16);
        pixels[i * 4 + 2] = static_cast<uint8_t>(rgba >> 8);
        pixels[i * 4 + 3] = static_cast<uint8_t>(rgba);
    }
    return std::make_shared<Texture>(width, height, std::move(pixels), std::move(name));
}

uint8_t Texture::AlphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u + 3u];
}

bool Texture::IsOpaque() const {
    if (opaque_ < 0) {
        opaque_ = 1;
        // Alpha is every fourth byte, starting at 3. An empty picture counts as opaque.
        for (size_t i = 3; i < pixels_.size(); i += 4) {
            if (pixels_[i] != 255) {
                opaque_ = 0;
                break;
            }
        }
    }
    return opaque_ == 1;
}

}  // namespace eng
