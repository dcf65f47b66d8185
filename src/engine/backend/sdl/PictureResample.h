// Pictures resampled into the ARGB8888 rows of device textures: the software
// renderer's only per-pixel work of its own, apart from the recording and
// repainting in SdlRenderer so either can be read alone.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ui/Renderer.h"
#include "engine/ui/Texture.h"

namespace eng {

// Device textures use ARGB8888, the layout SDL's software blitters have their
// fast paths for.
inline uint32_t Argb(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

// Resamples part of a picture to w x h and multiplies in the tint: bilinear, with a
// few samples per pixel when shrinking, averaged with their alpha as weight. Sets
// *opaque when every pixel came out opaque. With `shade` (w x h x 4 floats) it also
// keeps each pixel's colour and coverage before the tint, for TintShade.
void Resample(const Texture& tex, const UvRect& uv, int w, int h, SDL_Color tint, uint32_t* dst, size_t pitch,
              bool* opaque, float* shade = nullptr);

// The last step of Resample for another tint, from the shade it kept: the same
// bytes a resample in that tint gives. Returns whether every pixel is opaque.
bool TintShade(const std::vector<float>& shade, int w, int h, SDL_Color tint, uint32_t* dst, size_t pitch);

}  // namespace eng
