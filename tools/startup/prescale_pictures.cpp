// Writes the half-size copies of pictures: NAME@half.png beside NAME.png, exactly
// what the game's own renderer makes of NAME.png drawn whole where the canvas is
// drawn at half size (the headless target, the first window). The game decodes
// the copy instead of the full picture there, and goes back to the full one for
// any other draw (tests/engine/backend/PictureCopies_test.cpp checks that every
// copy still matches its picture). Run it after changing such a picture:
//
//   build/prescale_pictures [--stored] assets Textures/UI/TitleBackground Textures/UI/Logo=500x500 ...
//   (no paths: every 1080 x 1920 picture under assets/Textures, and every picture
//   that already has a copy, at the copy's size and stored as it is)
//
// --stored writes the copies without compression: a copy the first frame waits for
// (the title's background) then costs a copy of its bytes to decode instead of an
// inflate several times longer than the rest of that frame's work. The game's
// package compresses its files anyway.
//
// A full-screen picture is drawn over the whole canvas; any other is given with the
// size it is drawn at in canvas units (the title's logo: 500 x 500), and its copy
// keeps its transparency.
#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/PictureResample.h"
#include "engine/core/App.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/TextureStore.h"

namespace {

constexpr int kCanvasWidth = 1080;
constexpr int kCanvasHeight = 1920;

void PutBig32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void PutChunk(std::string& out, const char type[4], const std::string& data) {
    PutBig32(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutBig32(out, static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// An RGB or RGBA PNG (3 or 4 channels) whose rows carry no filter: for these pictures
// it is both the smallest of the plain filters and the quickest to decode (no
// per-byte prediction to undo), and decoding is what the first frame waits for.
bool WritePng(const std::filesystem::path& file, int w, int h, int channels, const std::vector<uint8_t>& pixels,
              bool stored, std::string* why) {
    const size_t rowBytes = static_cast<size_t>(w) * static_cast<size_t>(channels);
    std::string raw;
    raw.reserve(static_cast<size_t>(h) * (rowBytes + 1u));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        raw.append(reinterpret_cast<const char*>(pixels.data()) + static_cast<size_t>(y) * rowBytes, rowBytes);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), stored ? Z_NO_COMPRESSION : Z_BEST_COMPRESSION) != Z_OK)
        return *why = "zlib failed", false;
    packed.resize(packedSize);
    std::string header;
    PutBig32(header, static_cast<uint32_t>(w));
    PutBig32(header, static_cast<uint32_t>(h));
    // 8 bits, RGB (2) or RGBA (6), deflate, no filter choice, no interlace
    header += std::string(channels == 4 ? "\x08\x06\x00\x00\x00" : "\x08\x02\x00\x00\x00", 5);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    if (!out) return *why = "cannot write " + file.string(), false;
    return true;
}

std::filesystem::path HalfOf(const std::filesystem::path& full) {
    std::filesystem::path half = full;
    half.replace_filename(full.stem().string() + "@half.png");
    return half;
}

// One picture to copy, and the size its copy is drawn at in target pixels (0 x 0:
// a full-screen picture, drawn over the whole half-size target).
struct Job {
    std::filesystem::path full;
    int width = 0, height = 0;
    bool stored = false;  // no compression (see the head of this file)
};

// Whether a copy was written without compression: its file is then larger than its
// pixels' bytes.
bool IsStored(const std::filesystem::path& copy, int w, int h, int channels) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(copy, ec);
    return !ec && bytes >= static_cast<uintmax_t>(w) * static_cast<uintmax_t>(h) * static_cast<uintmax_t>(channels);
}

bool WriteFullScreenHalf(eng::HeadlessPlatform& platform, const eng::Texture& texture, const std::filesystem::path& half,
                         bool stored, std::string* why) {
    if (texture.Width() != kCanvasWidth || texture.Height() != kCanvasHeight)
        return *why = "not a full-screen picture (1080 x 1920); give the size it is drawn at", false;
    // Drawn over the clear colour, only an opaque picture reads back as itself.
    if (!texture.IsOpaque()) return *why = "not opaque", false;
    platform.BeginFrame(eng::Color::Black());
    const std::array<eng::Vec2, 4> corners{eng::Vec2{0, 0}, eng::Vec2{kCanvasWidth, 0},
                                           eng::Vec2{kCanvasWidth, kCanvasHeight}, eng::Vec2{0, kCanvasHeight}};
    platform.GetRenderer().DrawQuad(&texture, eng::UvRect{}, corners, eng::Color::White());
    platform.EndFrame();
    const std::vector<uint32_t> pixels = platform.ReadPixels();  // 0xRRGGBBAA
    const int w = platform.TargetWidth(), h = platform.TargetHeight();
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3u);
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgb[i * 3 + 0] = static_cast<uint8_t>(pixels[i] >> 24);
        rgb[i * 3 + 1] = static_cast<uint8_t>(pixels[i] >> 16);
        rgb[i * 3 + 2] = static_cast<uint8_t>(pixels[i] >> 8);
    }
    return WritePng(half, w, h, 3, rgb, stored, why);
}

// A picture drawn at a size of its own may be see-through, so it cannot be read
// back from a frame: the copy is the very resample the renderer makes for that
// draw, kept with its alpha. Drawn 1:1 it gives those pixels back unchanged.
bool WriteSizedHalf(const eng::Texture& texture, int w, int h, const std::filesystem::path& half, bool stored,
                    std::string* why) {
    if (w <= 0 || h <= 0 || w > texture.Width() || h > texture.Height())
        return *why = "a copy is smaller than its picture", false;
    std::vector<uint32_t> argb(static_cast<size_t>(w) * static_cast<size_t>(h));
    bool opaque = false;
    eng::Resample(texture, eng::UvRect{}, w, h, SDL_Color{255, 255, 255, 255}, argb.data(), static_cast<size_t>(w),
                  &opaque);
    std::vector<uint8_t> rgba(argb.size() * 4u);
    for (size_t i = 0; i < argb.size(); ++i) {
        rgba[i * 4 + 0] = static_cast<uint8_t>(argb[i] >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(argb[i]);
        rgba[i * 4 + 3] = static_cast<uint8_t>(argb[i] >> 24);
    }
    return WritePng(half, w, h, 4, rgba, stored, why);
}

bool WriteHalf(const Job& job, std::string* why) {
    eng::HeadlessPlatform platform({kCanvasWidth / 2, kCanvasHeight / 2});
    if (!platform.Ok()) return *why = "no headless renderer", false;
    auto texture = eng::TextureStore::Instance().LoadFile(job.full.string());
    if (!texture) return *why = "cannot decode it", false;
    const std::filesystem::path half = HalfOf(job.full);
    const bool written = job.width == 0 ? WriteFullScreenHalf(platform, *texture, half, job.stored, why)
                                        : WriteSizedHalf(*texture, job.width, job.height, half, job.stored, why);
    eng::TextureStore::Instance().Clear();
    if (!written) return false;
    std::printf("%s\n", half.c_str());
    return true;
}

// "Textures/UI/Logo" or "Textures/UI/Logo=500x500" (the size it is drawn at, in canvas units).
bool ParseJob(const std::filesystem::path& assets, const std::string& arg, Job* job) {
    const size_t eq = arg.find('=');
    job->full = assets / (arg.substr(0, eq) + ".png");
    if (eq == std::string::npos) return true;
    int cw = 0, ch = 0;
    char tail = 0;
    if (std::sscanf(arg.c_str() + eq + 1, "%dx%d%c", &cw, &ch, &tail) != 2 || cw <= 0 || ch <= 0) return false;
    job->width = static_cast<int>(std::lround(cw * 0.5));
    job->height = static_cast<int>(std::lround(ch * 0.5));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const bool stored = argc > 1 && std::string(argv[1]) == "--stored";
    if (stored) ++first;
    if (argc <= first) {
        std::fprintf(stderr, "usage: prescale_pictures [--stored] ASSETS_DIR [Textures/...PICTURE[=WIDTHxHEIGHT] ...]\n");
        return 2;
    }
    const std::filesystem::path assets = argv[first];
    eng::App::SetAssetsFolder(assets);
    std::vector<Job> jobs;
    for (int i = first + 1; i < argc; ++i) {
        Job job;
        if (!ParseJob(assets, argv[i], &job)) {
            std::fprintf(stderr, "prescale_pictures: '%s': expected PICTURE or PICTURE=WIDTHxHEIGHT\n", argv[i]);
            return 2;
        }
        job.stored = stored;
        jobs.push_back(job);
    }
    if (jobs.empty()) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / "Textures")) {
            const auto& path = entry.path();
            if (path.extension() != ".png" || path.stem().string().ends_with("@half")) continue;
            SDL_Surface* probe = IMG_Load(path.c_str());
            const bool fullScreen = probe && probe->w == kCanvasWidth && probe->h == kCanvasHeight;
            if (probe) SDL_FreeSurface(probe);
            // Made again as it is: at the size it has (the size the picture is drawn
            // at), stored if it was.
            SDL_Surface* copy = std::filesystem::exists(HalfOf(path)) ? IMG_Load(HalfOf(path).c_str()) : nullptr;
            Job job{path};
            if (copy) {
                job.stored = IsStored(HalfOf(path), copy->w, copy->h, copy->format->BytesPerPixel);
                if (!fullScreen) {
                    job.width = copy->w;
                    job.height = copy->h;
                }
                SDL_FreeSurface(copy);
            }
            if (fullScreen || copy) jobs.push_back(job);
        }
    }
    int failed = 0;
    for (const auto& job : jobs) {
        std::string why;
        if (!WriteHalf(job, &why)) {
            std::fprintf(stderr, "prescale_pictures: %s: %s\n", job.full.c_str(), why.c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
