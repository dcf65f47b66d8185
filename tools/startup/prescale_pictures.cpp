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

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/core/App.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/TextureStore.h"

namespace {

constexpr int kCanvasWidth = 1080;
constexpr int kCanvasHeight = 1920;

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
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!rgb) return *why = SDL_GetError(), false;
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgb->pitch);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            row[x * 3 + 0] = static_cast<uint8_t>(p >> 24);
            row[x * 3 + 1] = static_cast<uint8_t>(p >> 16);
            row[x * 3 + 2] = static_cast<uint8_t>(p >> 8);
        }
    }
    std::filesystem::path half = full;
    half.replace_filename(full.stem().string() + "@half.png");
    const bool ok = IMG_SavePNG(rgb, half.c_str()) == 0;
    if (!ok) *why = IMG_GetError();
    SDL_FreeSurface(rgb);
    if (ok) std::printf("%s\n", half.c_str());
    return ok;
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
