#include "engine/backend/sdl/PictureResample.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>
#include <future>
#include <thread>
#include <type_traits>

namespace eng {
namespace {

// Four floats worked on side by side (GCC and Clang vector extensions): lane i
// of a sum or product is exactly the scalar operation on lane i.
typedef float F4 __attribute__((vector_size(16)));
typedef uint32_t U4 __attribute__((vector_size(16)));
static_assert(std::endian::native == std::endian::little, "texels are read as little-endian words");

// Rows of a resampled picture do not depend on each other: a big one is split into
// bands worked out at the same time (start-up resamples several full pictures
// before the first frame). Each pixel is computed exactly as alone. Returns
// whether every band came out opaque.
template <class Band>
bool ForRows(int h, int64_t samples, Band&& band) {
    // Low enough that the title's light overlay (a small picture stretched over the
    // whole target, one sample a pixel) and its logo are split too: each held the
    // first frame back by several milliseconds on one core.
    constexpr int64_t kSamplesPerThread = 100000;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int threads = static_cast<int>(std::clamp<int64_t>(samples / kSamplesPerThread, 1, std::min(4u, cores)));
    if (threads <= 1 || h < threads * 8) return band(0, h);
    std::vector<std::future<bool>> others;
    const int step = (h + threads - 1) / threads;
    for (int t = 1; t < threads; ++t) {
        const int first = t * step, end = std::min(h, first + step);
        if (first < end) others.push_back(std::async(std::launch::async, [&band, first, end] { return band(first, end); }));
    }
    bool opaque = band(0, std::min(h, step));
    for (auto& f : others) opaque = f.get() && opaque;
    return opaque;
}

// One tap: the two neighbouring texels along an axis and the fraction between them.
struct Tap {
    size_t first = 0, second = 0;  // byte offsets (columns) or row starts (rows)
    float f = 0.0f, g = 0.0f;      // g == 1 - f
};

// One row of a one-colour shade stretched with one sample a pixel (a light's shade
// over the screen), four pixels at a time: lane by lane the very products, sums,
// clamp and rounding of Resample's own loop, in the same order, so the same bytes.
// `top` and `bottom` start the two texel rows it blends. Returns how many pixels it
// did (a multiple of four); the caller does the rest. Clears allOpaque when a pixel
// is not opaque.
int OneColourStretchRow(const uint8_t* src, int W, size_t top, size_t bottom, float rowF, float rowG,
                        const std::vector<Tap>& columns, float n, float ta, uint32_t* out, int w,
                        std::vector<float>& alphas, bool& allOpaque) {
    typedef int32_t I4 __attribute__((vector_size(16)));
    alphas.resize(static_cast<size_t>(W) * 2u);
    for (int x = 0; x < W; ++x) {
        alphas[static_cast<size_t>(x)] = static_cast<float>(src[top + static_cast<size_t>(x) * 4u + 3]);
        alphas[static_cast<size_t>(W + x)] = static_cast<float>(src[bottom + static_cast<size_t>(x) * 4u + 3]);
    }
    const float* upper = alphas.data();
    const float* lower = alphas.data() + W;
    const F4 rg = {rowG, rowG, rowG, rowG}, rf = {rowF, rowF, rowF, rowF};
    const F4 zero = {0.0f, 0.0f, 0.0f, 0.0f}, most = {255.0f, 255.0f, 255.0f, 255.0f};
    const F4 half = {0.5f, 0.5f, 0.5f, 0.5f}, nv = {n, n, n, n}, tv = {ta, ta, ta, ta};
    const uint32_t colour = Argb(src[0], src[1], src[2], 0);
    const U4 colours = {colour, colour, colour, colour};
    I4 notOpaque = {0, 0, 0, 0};
    int i = 0;
    for (; i + 4 <= w; i += 4) {
        F4 cg, cf, a00, a01, a10, a11;
        for (int l = 0; l < 4; ++l) {
            const Tap& c = columns[static_cast<size_t>(i + l)];
            cg[l] = c.g;
            cf[l] = c.f;
            a00[l] = upper[c.first / 4u];
            a01[l] = upper[c.second / 4u];
            a10[l] = lower[c.first / 4u];
            a11[l] = lower[c.second / 4u];
        }
        F4 a = zero;
        a += cg * rg * a00;
        a += cf * rg * a01;
        a += cg * rf * a10;
        a += cf * rf * a11;
        F4 v = a / nv * tv;
        v = v < zero ? zero : v;  // std::clamp's comparisons, low side first
        v = most < v ? most : v;
        const I4 alpha = __builtin_convertvector(v + half, I4);
        notOpaque |= alpha != 255;
        const U4 lit = reinterpret_cast<U4>(a > zero);
        const U4 pixels = (reinterpret_cast<U4>(alpha) << 24) | (colours & lit);
        std::memcpy(out + i, &pixels, 16);
    }
    if (notOpaque[0] | notOpaque[1] | notOpaque[2] | notOpaque[3]) allOpaque = false;
    return i;
}

// The shrink by a whole power of two (the full-screen pictures drawn at half size):
// every sample then falls on a texel centre with weight 1, so the general loop below
// reduces to an alpha-weighted mean of each k x k block. The sums are whole numbers,
// exact in float, and the final step is the general loop's own, so the pixels are
// bit for bit the same.
bool ResampleWholeFactor(const Texture& tex, const UvRect& uv, int w, int h, SDL_Color tint, uint32_t* dst, size_t pitch,
                         bool* opaque, float* shade) {
    const int W = tex.Width();
    const int H = tex.Height();
    const float sx0 = uv.u0 * static_cast<float>(W), sx1 = uv.u1 * static_cast<float>(W);
    const float sy0 = uv.v0 * static_cast<float>(H), sy1 = uv.v1 * static_cast<float>(H);
    const float stepX = (sx1 - sx0) / static_cast<float>(w);
    const float stepY = (sy1 - sy0) / static_cast<float>(h);
    const int k = static_cast<int>(stepX);
    if (stepX != stepY || static_cast<float>(k) != stepX || (k != 1 && k != 2 && k != 4)) return false;
    if (sx0 != std::floor(sx0) || sy0 != std::floor(sy0)) return false;
    const int x0 = static_cast<int>(sx0), y0 = static_cast<int>(sy0);
    if (x0 < 0 || y0 < 0 || x0 + w * k > W || y0 + h * k > H) return false;
    const uint8_t* src = tex.Pixels().data();
    const size_t rowBytes = static_cast<size_t>(W) * 4u;
    if (k == 1 && !shade && tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) {
        // A picture drawn 1:1 and untinted (the half-size copies at start-up): the
        // loop below then gives each texel back, r * a / a being exact, with the
        // colour of a clear texel dropped. That is a byte shuffle, cheap enough
        // for one thread even over the whole target.
        bool allOpaque = true;
        for (int j = 0; j < h; ++j) {
            const uint8_t* p = src + static_cast<size_t>(y0 + j) * rowBytes + static_cast<size_t>(x0) * 4u;
            uint32_t* row = dst + static_cast<size_t>(j) * pitch;
            // Whole texels as words (R, G, B, A in memory order; this is little-endian
            // x86 and ARM), R and B swapped with masks, four at a time.
            U4 alphaAnd = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
            int i = 0;
            for (; i + 4 <= w; i += 4, p += 16) {
                U4 v;
                std::memcpy(&v, p, 16);
                alphaAnd &= v;
                const U4 argb = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
                const U4 out = argb & reinterpret_cast<U4>((v >> 24) != 0u);
                std::memcpy(row + i, &out, 16);
            }
            for (; i < w; ++i, p += 4) {
                uint32_t v;
                std::memcpy(&v, p, 4);
                alphaAnd[0] &= v;
                const uint32_t argb = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
                row[i] = (v >> 24) != 0 ? argb : 0u;
            }
            for (int lane = 0; lane < 4; ++lane)
                if ((alphaAnd[lane] & 0xFF000000u) != 0xFF000000u) allOpaque = false;
        }
        *opaque = allOpaque;
        return true;
    }
    const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f, ta = tint.a / 255.0f;
    const float n = static_cast<float>(k * k);
    // A block of opaque texels has a = 255 n and r = 255 S (S the sum of the block's
    // values), so the general step's r / a * t is a function of S alone: one table
    // per channel, filled with that very expression, gives the same bytes.
    const int maxSum = 255 * k * k;
    std::vector<uint8_t> lut(static_cast<size_t>(maxSum + 1) * 3u);
    const float opaqueA = static_cast<float>(255 * k * k);
    for (int S = 0; S <= maxSum; ++S) {
        const float r = static_cast<float>(255 * S);
        lut[static_cast<size_t>(S) * 3u + 0] = static_cast<uint8_t>(std::clamp(r / opaqueA * tr, 0.0f, 255.0f) + 0.5f);
        lut[static_cast<size_t>(S) * 3u + 1] = static_cast<uint8_t>(std::clamp(r / opaqueA * tg, 0.0f, 255.0f) + 0.5f);
        lut[static_cast<size_t>(S) * 3u + 2] = static_cast<uint8_t>(std::clamp(r / opaqueA * tb, 0.0f, 255.0f) + 0.5f);
    }
    const uint8_t opaqueAlpha = static_cast<uint8_t>(std::clamp(opaqueA / n * ta, 0.0f, 255.0f) + 0.5f);
    // k as a constant, so that the block loops unroll (the sums are whole numbers:
    // their order does not matter).
    auto bandOf = [&](auto kConst) {
      return [&](int firstRow, int endRow) {
        const int k = decltype(kConst)::value;
        bool allOpaque = true;
        for (int j = firstRow; j < endRow; ++j) {
            uint32_t* row = dst + static_cast<size_t>(j) * pitch;
            uint8_t o[4];
            const uint8_t* rowStart = src + static_cast<size_t>(y0 + j * k) * rowBytes + static_cast<size_t>(x0) * 4u;
            for (int i = 0; i < w; ++i) {
                uint32_t r = 0, g = 0, b = 0, a = 0;
                uint32_t sr = 0, sg = 0, sb = 0;
                for (int sj = 0; sj < k; ++sj) {
                    const uint8_t* p = rowStart + static_cast<size_t>(sj) * rowBytes + static_cast<size_t>(i * k) * 4u;
                    for (int si = 0; si < k; ++si, p += 4) {
                        const uint32_t pa = p[3];
                        sr += p[0];
                        sg += p[1];
                        sb += p[2];
                        r += pa * p[0];
                        g += pa * p[1];
                        b += pa * p[2];
                        a += pa;
                    }
                }
                if (a == static_cast<uint32_t>(maxSum)) {
                    if (shade) {
                        float* q = shade + (static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)) * 4u;
                        q[0] = static_cast<float>(255 * sr) / opaqueA;
                        q[1] = static_cast<float>(255 * sg) / opaqueA;
                        q[2] = static_cast<float>(255 * sb) / opaqueA;
                        q[3] = opaqueA / n;
                    }
                    row[i] = Argb(lut[sr * 3u], lut[sg * 3u + 1], lut[sb * 3u + 2], opaqueAlpha);
                    if (opaqueAlpha != 255) allOpaque = false;
                    continue;
                }
                o[0] = o[1] = o[2] = 0;
                const float fa = static_cast<float>(a);
                if (a > 0) {
                    o[0] = static_cast<uint8_t>(std::clamp(static_cast<float>(r) / fa * tr, 0.0f, 255.0f) + 0.5f);
                    o[1] = static_cast<uint8_t>(std::clamp(static_cast<float>(g) / fa * tg, 0.0f, 255.0f) + 0.5f);
                    o[2] = static_cast<uint8_t>(std::clamp(static_cast<float>(b) / fa * tb, 0.0f, 255.0f) + 0.5f);
                }
                o[3] = static_cast<uint8_t>(std::clamp(fa / n * ta, 0.0f, 255.0f) + 0.5f);
                if (shade) {
                    float* q = shade + (static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)) * 4u;
                    q[0] = a > 0 ? static_cast<float>(r) / fa : 0.0f;
                    q[1] = a > 0 ? static_cast<float>(g) / fa : 0.0f;
                    q[2] = a > 0 ? static_cast<float>(b) / fa : 0.0f;
                    q[3] = fa / n;
                }
                if (o[3] != 255) allOpaque = false;
                row[i] = Argb(o[0], o[1], o[2], o[3]);
            }
        }
        return allOpaque;
      };
    };
    const int64_t samples = static_cast<int64_t>(w) * h * k * k;
    if (k == 1) *opaque = ForRows(h, samples, bandOf(std::integral_constant<int, 1>{}));
    else if (k == 2) *opaque = ForRows(h, samples, bandOf(std::integral_constant<int, 2>{}));
    else *opaque = ForRows(h, samples, bandOf(std::integral_constant<int, 4>{}));
    return true;
}

}  // namespace

// Resamples part of a picture to w x h and multiplies in the tint: bilinear, with a few
// samples per pixel when shrinking, averaged with their alpha as weight.
//
// Sample positions, clamped neighbours and bilinear fractions depend only on the
// column or only on the row, so they are worked out once per column and once per
// row (this runs over every pixel of full-screen pictures at start-up). The
// arithmetic per sample is the same as doing it all in the inner loop, in the same
// order, so the result is bit for bit what it was.
//
// With `shade` (w x h x 4 floats) it also keeps each pixel's colour and coverage
// before the tint is multiplied in, so TintShade can give the picture in another
// tint, bit for bit as a resample would, without resampling.
void Resample(const Texture& tex, const UvRect& uv, int w, int h, SDL_Color tint, uint32_t* dst, size_t pitch, bool* opaque,
              float* shade) {
    if (ResampleWholeFactor(tex, uv, w, h, tint, dst, pitch, opaque, shade)) return;
    const int W = tex.Width();
    const int H = tex.Height();
    const uint8_t* src = tex.Pixels().data();
    const float sx0 = uv.u0 * static_cast<float>(W), sx1 = uv.u1 * static_cast<float>(W);
    const float sy0 = uv.v0 * static_cast<float>(H), sy1 = uv.v1 * static_cast<float>(H);
    const float stepX = (sx1 - sx0) / static_cast<float>(w);
    const float stepY = (sy1 - sy0) / static_cast<float>(h);
    const int nxAny = std::clamp(static_cast<int>(std::ceil(std::fabs(stepX))), 1, 4);
    const int nyAny = std::clamp(static_cast<int>(std::ceil(std::fabs(stepY))), 1, 4);
    const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f, ta = tint.a / 255.0f;
    const int nx = nxAny, ny = nyAny;
    // (each band of rows keeps its own flag)

    std::vector<Tap> columns(static_cast<size_t>(w) * static_cast<size_t>(nx));
    for (int i = 0; i < w; ++i) {
        for (int si = 0; si < nx; ++si) {
            const float x = sx0 + (static_cast<float>(i) + (static_cast<float>(si) + 0.5f) / static_cast<float>(nx)) * stepX - 0.5f;
            const int x0 = static_cast<int>(std::floor(x));
            Tap& t = columns[static_cast<size_t>(i) * static_cast<size_t>(nx) + static_cast<size_t>(si)];
            t.f = x - static_cast<float>(x0);
            t.g = 1 - t.f;
            t.first = static_cast<size_t>(std::clamp(x0, 0, W - 1)) * 4u;
            t.second = static_cast<size_t>(std::clamp(x0 + 1, 0, W - 1)) * 4u;
        }
    }
    const size_t rowBytes = static_cast<size_t>(W) * 4u;
    const float n = static_cast<float>(nx * ny);
    // Each texel as floats, once: its colour with 1 in place of alpha, and its
    // alpha apart. A tap then weighs all four sums with one multiply, lane by lane
    // the very products and sums of r, g, b and a worked out one by one (a's lane
    // multiplies by exactly 1). Small pictures only: a full-screen one would need
    // 40 MB of floats for a moment.
    constexpr int64_t kMaxFloatTexels = 512 * 512;
    std::vector<F4> colours;
    std::vector<float> alphas;
    // One colour throughout with only alpha varying (a light's shade), drawn
    // untinted: every r / a then comes out as that very colour (the sums' rounding
    // stays far below the half step that would change a byte), so the alpha sum is
    // all there is to work out, in its usual order.
    // (Not when the shade is kept: its colours are needed for the next tints.)
    bool oneColour = shade == nullptr && tint.r == 255 && tint.g == 255 && tint.b == 255;
    for (size_t t = 0, texels = static_cast<size_t>(W) * static_cast<size_t>(H); oneColour && t < texels; ++t)
        oneColour = src[t * 4u] == src[0] && src[t * 4u + 1] == src[1] && src[t * 4u + 2] == src[2];
    if (!oneColour && static_cast<int64_t>(W) * H <= kMaxFloatTexels) {
        const size_t texels = static_cast<size_t>(W) * static_cast<size_t>(H);
        colours.resize(texels);
        alphas.resize(texels);
        for (size_t t = 0; t < texels; ++t) {
            const uint8_t* p = src + t * 4u;
            colours[t] = F4{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]), 1.0f};
            alphas[t] = static_cast<float>(p[3]);
        }
    }

    // The sample counts are made constants for the common cases so that the compiler
    // unrolls the sample loops; the operations and their order stay as written.
    auto bandOf = [&](auto nxConst, auto nyConst) {
      return [&](int firstRow, int endRow) {
        const int nx = decltype(nxConst)::value > 0 ? static_cast<int>(decltype(nxConst)::value) : nxAny;
        const int ny = decltype(nyConst)::value > 0 ? static_cast<int>(decltype(nyConst)::value) : nyAny;
        bool allOpaque = true;
        Tap rows[4];
        std::vector<float> rowAlphas;
        for (int j = firstRow; j < endRow; ++j) {
            for (int sj = 0; sj < ny; ++sj) {
                const float y = sy0 + (static_cast<float>(j) + (static_cast<float>(sj) + 0.5f) / static_cast<float>(ny)) * stepY - 0.5f;
                const int y0 = static_cast<int>(std::floor(y));
                Tap& t = rows[static_cast<size_t>(sj)];
                t.f = y - static_cast<float>(y0);
                t.g = 1 - t.f;
                t.first = static_cast<size_t>(std::clamp(y0, 0, H - 1)) * rowBytes;
                t.second = static_cast<size_t>(std::clamp(y0 + 1, 0, H - 1)) * rowBytes;
            }
            uint32_t* row = dst + static_cast<size_t>(j) * pitch;
            uint8_t o[4];
            const Tap* column = columns.data();
            int i = 0;
            if constexpr (decltype(nxConst)::value == 1 && decltype(nyConst)::value == 1) {
                if (oneColour) {
                    i = OneColourStretchRow(src, W, rows[0].first, rows[0].second, rows[0].f, rows[0].g, columns, n, ta,
                                            row, w, rowAlphas, allOpaque);
                    column += i;
                }
            }
            for (; i < w; ++i, column += nx) {
                float r = 0, g = 0, b = 0, a = 0;
                if (oneColour) {
                    for (int sj = 0; sj < ny; ++sj) {
                        const Tap& row = rows[static_cast<size_t>(sj)];
                        const uint8_t* top = src + row.first + 3;
                        const uint8_t* bottom = src + row.second + 3;
                        for (int si = 0; si < nx; ++si) {
                            const Tap& c = column[si];
                            a += c.g * row.g * static_cast<float>(top[c.first]);
                            a += c.f * row.g * static_cast<float>(top[c.second]);
                            a += c.g * row.f * static_cast<float>(bottom[c.first]);
                            a += c.f * row.f * static_cast<float>(bottom[c.second]);
                        }
                    }
                    const uint8_t alpha = static_cast<uint8_t>(std::clamp(a / n * ta, 0.0f, 255.0f) + 0.5f);
                    if (alpha != 255) allOpaque = false;
                    row[i] = a > 0.0f ? Argb(src[0], src[1], src[2], alpha) : Argb(0, 0, 0, alpha);
                    continue;
                } else if (!colours.empty()) {
                    F4 sum = {0.0f, 0.0f, 0.0f, 0.0f};
                    for (int sj = 0; sj < ny; ++sj) {
                        const Tap& row = rows[static_cast<size_t>(sj)];
                        const size_t top = row.first / 4u, bottom = row.second / 4u;
                        for (int si = 0; si < nx; ++si) {
                            const Tap& c = column[si];
                            const size_t left = c.first / 4u, right = c.second / 4u;
                            const size_t at[4] = {top + left, top + right, bottom + left, bottom + right};
                            const float wgt[4] = {c.g * row.g, c.f * row.g, c.g * row.f, c.f * row.f};
                            for (int k = 0; k < 4; ++k) {
                                const float wa = wgt[k] * alphas[at[k]];
                                sum += wa * colours[at[k]];
                            }
                        }
                    }
                    r = sum[0];
                    g = sum[1];
                    b = sum[2];
                    a = sum[3];
                } else {
                    for (int sj = 0; sj < ny; ++sj) {
                        const Tap& row = rows[static_cast<size_t>(sj)];
                        const uint8_t* top = src + row.first;
                        const uint8_t* bottom = src + row.second;
                        for (int si = 0; si < nx; ++si) {
                            const Tap& c = column[si];
                            const uint8_t* p[4] = {top + c.first, top + c.second, bottom + c.first, bottom + c.second};
                            const float wgt[4] = {c.g * row.g, c.f * row.g, c.g * row.f, c.f * row.f};
                            for (int k = 0; k < 4; ++k) {
                                const float wa = wgt[k] * static_cast<float>(p[k][3]);
                                r += wa * static_cast<float>(p[k][0]);
                                g += wa * static_cast<float>(p[k][1]);
                                b += wa * static_cast<float>(p[k][2]);
                                a += wa;
                            }
                        }
                    }
                }
                if (a > 0.0f) {
                    o[0] = static_cast<uint8_t>(std::clamp(r / a * tr, 0.0f, 255.0f) + 0.5f);
                    o[1] = static_cast<uint8_t>(std::clamp(g / a * tg, 0.0f, 255.0f) + 0.5f);
                    o[2] = static_cast<uint8_t>(std::clamp(b / a * tb, 0.0f, 255.0f) + 0.5f);
                } else {
                    o[0] = o[1] = o[2] = 0;
                }
                const float alpha = std::clamp(a / n * ta, 0.0f, 255.0f);
                o[3] = static_cast<uint8_t>(alpha + 0.5f);
                if (shade) {
                    float* q = shade + (static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)) * 4u;
                    q[0] = a > 0.0f ? r / a : 0.0f;
                    q[1] = a > 0.0f ? g / a : 0.0f;
                    q[2] = a > 0.0f ? b / a : 0.0f;
                    q[3] = a / n;
                }
                if (o[3] != 255) allOpaque = false;
                row[i] = Argb(o[0], o[1], o[2], o[3]);
            }
        }
        return allOpaque;
      };
    };
    const int64_t samples = static_cast<int64_t>(w) * h * nxAny * nyAny;
    using One = std::integral_constant<int, 1>;
    using Two = std::integral_constant<int, 2>;
    using Three = std::integral_constant<int, 3>;
    using Any = std::integral_constant<int, 0>;
    if (nxAny == 1 && nyAny == 1) *opaque = ForRows(h, samples, bandOf(One{}, One{}));
    else if (nxAny == 2 && nyAny == 2) *opaque = ForRows(h, samples, bandOf(Two{}, Two{}));
    else if (nxAny == 3 && nyAny == 3) *opaque = ForRows(h, samples, bandOf(Three{}, Three{}));
    else *opaque = ForRows(h, samples, bandOf(Any{}, Any{}));
}

// The last step of Resample for another tint, from the shade it kept (the same
// expressions on the same values, so the same bytes).
bool TintShade(const std::vector<float>& shade, int w, int h, SDL_Color tint, uint32_t* dst, size_t pitch) {
    const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f, ta = tint.a / 255.0f;
    bool allOpaque = true;
    for (int j = 0; j < h; ++j) {
        uint32_t* row = dst + static_cast<size_t>(j) * pitch;
        const float* q = shade.data() + static_cast<size_t>(j) * static_cast<size_t>(w) * 4u;
        for (int i = 0; i < w; ++i, q += 4) {
            const uint8_t a = static_cast<uint8_t>(std::clamp(q[3] * ta, 0.0f, 255.0f) + 0.5f);
            if (a != 255) allOpaque = false;
            row[i] = Argb(static_cast<uint8_t>(std::clamp(q[0] * tr, 0.0f, 255.0f) + 0.5f),
                          static_cast<uint8_t>(std::clamp(q[1] * tg, 0.0f, 255.0f) + 0.5f),
                          static_cast<uint8_t>(std::clamp(q[2] * tb, 0.0f, 255.0f) + 0.5f), a);
        }
    }
    return allOpaque;
}

}  // namespace eng
