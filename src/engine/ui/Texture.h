#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A picture in main memory: straight (not premultiplied) RGBA, 8 bits per channel,
// rows top to bottom. Renderers upload it on first use and keep their copy in the
// device slot, so the same Texture can be drawn by whichever backend is running.
class Texture {
public:
    // Whatever a renderer keeps for an uploaded texture. Renderers check Owner()
    // so that a texture uploaded by an earlier renderer is uploaded again.
    class DeviceData {
    public:
        virtual ~DeviceData() = default;
        virtual const void* Owner() const = 0;
    };

    Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {});

    // A width x height texture of one colour (0xRRGGBBAA).
    static std::shared_ptr<Texture> Solid(int width, int height, uint32_t rgba, std::string name = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Name() const { return name_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

    // Alpha of the texel at (x, y), 0..255; 0 outside the picture.
    uint8_t AlphaAt(int x, int y) const;
    // Every texel fully opaque (worked out once): such pictures need no blending.
    bool IsOpaque() const;

    // For a smaller copy of a picture file (the half-size copies of full-screen
    // pictures), that file's absolute path: a renderer that draws the copy other than
    // as it is (at another size, tinted) goes back to the full picture. Else empty.
    const std::string& FullSizeFile() const { return fullSizeFile_; }
    void SetFullSizeFile(std::string absolutePath) { fullSizeFile_ = std::move(absolutePath); }

    DeviceData* Device() const { return device_.get(); }
    void SetDevice(std::unique_ptr<DeviceData> data) const { device_ = std::move(data); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string name_;
    std::string fullSizeFile_;
    mutable int opaque_ = -1;  // unknown until asked
    mutable std::unique_ptr<DeviceData> device_;
};

}  // namespace eng
