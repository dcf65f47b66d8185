// Writes the half-size copies of the full-screen pictures: NAME@half.png beside
// NAME.png, made by the game's own renderer drawing NAME.png over a half-size
// target, so the copy is exactly what the game drew from the full picture
// there. The game decodes the copy instead of the full picture wherever it draws
// at half size or smaller (tests/engine/ui/PictureCopies_test.cpp checks that
// every copy still matches its picture). Run it after changing such a picture:
//
//   build/prescale_pictures assets Textures/UI/TitleBackground Textures/Dungeons/TheCaves ...
//   (no paths: every 1080 x 1920 picture under assets/Textures)
#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.h"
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

// An RGB PNG whose rows carry no filter: for these pictures it is both the smallest
// of the plain filters and the quickest to decode (no per-byte prediction to undo),
// and decoding is what the first frame waits for.
bool WritePng(const std::filesystem::path& file, int w, int h, const std::vector<uint8_t>& rgb, std::string* why) {
    std::string raw;
    raw.reserve(static_cast<size_t>(h) * (static_cast<size_t>(w) * 3u + 1u));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        raw.append(reinterpret_cast<const char*>(rgb.data()) + static_cast<size_t>(y) * static_cast<size_t>(w) * 3u,
                   static_cast<size_t>(w) * 3u);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        return *why = "zlib failed", false;
    packed.resize(packedSize);
    std::string header;
    PutBig32(header, static_cast<uint32_t>(w));
    PutBig32(header, static_cast<uint32_t>(h));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter choice, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    if (!out) return *why = "cannot write " + file.string(), false;
    return true;
}

bool WriteHalf(const std::filesystem::path& full, std::string* why) {
    eng::HeadlessPlatform platform({kCanvasWidth / 2, kCanvasHeight / 2});
    if (!platform.Ok()) return *why = "no headless renderer", false;
    auto texture = eng::TextureStore::Instance().LoadFile(full.string());
    if (!texture) return *why = "cannot decode it", false;
    if (texture->Width() != kCanvasWidth || texture->Height() != kCanvasHeight)
        return *why = "not a full-screen picture (1080 x 1920)", false;
    // Drawn over the clear colour, only an opaque picture reads back as itself.
    if (!texture->IsOpaque()) return *why = "not opaque", false;
    platform.BeginFrame(eng::Color::Black());
    const std::array<eng::Vec2, 4> corners{eng::Vec2{0, 0}, eng::Vec2{kCanvasWidth, 0},
                                           eng::Vec2{kCanvasWidth, kCanvasHeight}, eng::Vec2{0, kCanvasHeight}};
    platform.GetRenderer().DrawQuad(texture.get(), eng::UvRect{}, corners, eng::Color::White());
    platform.EndFrame();
    const std::vector<uint32_t> pixels = platform.ReadPixels();  // 0xRRGGBBAA
    const int w = platform.TargetWidth(), h = platform.TargetHeight();
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3u);
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgb[i * 3 + 0] = static_cast<uint8_t>(pixels[i] >> 24);
        rgb[i * 3 + 1] = static_cast<uint8_t>(pixels[i] >> 16);
        rgb[i * 3 + 2] = static_cast<uint8_t>(pixels[i] >> 8);
    }
    std::filesystem::path half = full;
    half.replace_filename(full.stem().string() + "@half.png");
    if (!WritePng(half, w, h, rgb, why)) return false;
    std::printf("%s\n", half.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: prescale_pictures ASSETS_DIR [Textures/...PICTURE ...]\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    eng::App::SetAssetsFolder(assets);
    std::vector<std::filesystem::path> pictures;
    for (int i = 2; i < argc; ++i) pictures.push_back(assets / (std::string(argv[i]) + ".png"));
    if (pictures.empty()) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / "Textures")) {
            const auto& path = entry.path();
            if (path.extension() != ".png" || path.stem().string().ends_with("@half")) continue;
            SDL_Surface* probe = IMG_Load(path.c_str());
            if (probe && probe->w == kCanvasWidth && probe->h == kCanvasHeight) pictures.push_back(path);
            if (probe) SDL_FreeSurface(probe);
        }
    }
    int failed = 0;
    for (const auto& picture : pictures) {
        std::string why;
        if (!WriteHalf(picture, &why)) {
            std::fprintf(stderr, "prescale_pictures: %s: %s\n", picture.c_str(), why.c_str());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
