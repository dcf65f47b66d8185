#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/backend/sdl/LiveAreas.h"
#include "engine/backend/sdl/PixelBox.h"
#include "engine/ui/Letterbox.h"
#include "engine/ui/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

// The Renderer on top of an SDL_Renderer (window or software surface). It does not
// own the SDL_Renderer; its owner calls SetTargetSize whenever the target changes
// and destroys this object before the SDL_Renderer.
//
// Draws are recorded during the frame and run by Flush. Flush compares the frame
// with the last one it ran: a frame that is the same draws nothing, and one that
// differs redraws only the regions where its draws differ (the target keeps the
// last frame's pixels: the off-screen surface and a window's software surface do
// so by themselves, an accelerated window draws into a target texture that is
// copied to the window). A pixel outside the redrawn regions is covered by the
// same draws in the same order as before, so it is already right.
//
// On the software path the still layers of a screen (the floor's backdrop, the
// cells' backings, the bars, a full-screen light, a dialog's backdrop and panels)
// are kept as one picture once the frame has settled: the whole frame, except
// that where something moved lately it holds only the draws before the first one
// that moves there. A repainted region is a copy of that picture plus the draws
// from the first moving one on, so the translucent layers under and around what
// moves are not blended again frame after frame; the pixels stay exactly those
// of a whole repaint. The picture is made again when what it holds has changed
// over much of the screen.
class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SDL_Renderer* renderer, int targetWidth, int targetHeight);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void SetTargetSize(int width, int height);
    // The surface a software renderer draws into, when its owner has it (headless):
    // large blends are then blitted in bands side by side. nullptr: SDL does them all.
    void SetSoftwareTarget(SDL_Surface* target) { softwareTarget_ = target; }
    const Letterbox& Placement() const { return box_; }

    // Starts a frame: the bars are black and the canvas is `canvas` under every draw.
    void Clear(Color canvas);
    // Runs the frame's draws into the target (once per frame; later calls do nothing).
    // True when a pixel of the target may have changed since the last flush.
    bool Flush();
    // The next flush repaints everything (the target's pixels were lost or replaced).
    void Invalidate() { valid_ = false; }
    // Off: every flush repaints the whole target (benchmarks and tests compare both).
    void SetPartialRedraw(bool on) { partial_ = on; }
    // Paints the frame last flushed again over the whole target (tests compare this
    // with what the partial repaint left there).
    void RepaintShown();

    float PixelsPerUnit() const override { return box_.scale; }
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    void DrawQuad(const Texture* texture, const UvRect& source, const std::array<Vec2, 4>& corners,
                  Color tint) override;
    void PushClip(const Rect& canvasRect) override;
    void PopClip() override;

    // Device textures are created on first draw; this many exist now.
    int UploadedTextureCount() const;
    // Bytes held by those device textures (4 per pixel).
    int64_t UploadedTextureBytes() const;
    // SDL's software renderer is fast only at blitting pictures 1:1 with no colour or
    // alpha change, so on it every drawn size and tint gets a prepared copy (a few
    // kept per texture). True when that is in use.
    bool PreparesCopies() const { return prepare_; }

    // What the last flush did.
    struct FlushReport {
        bool changed = false;   // anything drawn at all
        bool full = false;      // the whole target repainted
        int regions = 0;        // rectangles repainted (full: 1)
        int64_t pixels = 0;     // pixels in those rectangles
        int draws = 0;          // draws run (a draw crossing two regions counts twice)
        bool underKept = false; // painted over the kept picture of the screen's still layers
        bool kept = false;      // the kept picture was made again
    };
    const FlushReport& LastFlush() const { return report_; }
    // The rectangles the last flush repainted, in target pixels (x0, y0, x1, y1).
    struct Area {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    const std::vector<Area>& LastAreas() const { return areas_; }

    struct State;  // shared with uploaded textures

private:
    using Pixels = PixelBox;
    // One recorded draw, already resolved to what SDL is asked to do.
    struct Op {
        enum class Kind : uint8_t { Fill, Copy, Geometry };
        Kind kind = Kind::Fill;
        uint8_t blend = 0;  // SDL_BlendMode (none or blend)
        uint8_t r = 0, g = 0, b = 0, a = 0;
        bool exact = true;     // every pixel comes out the same whatever clips it
        bool opaque = false;   // paints every pixel of box with no blending
        bool wholeSource = true;
        bool intDst = false;   // a software blit to whole pixels (the prepared copies)
        SDL_Texture* texture = nullptr;
        uint64_t textureId = 0;  // unique per device texture ever made (pointers are reused)
        uint64_t picture = 0;    // the picture it shows, whatever copy of it is drawn
        int src[4] = {0, 0, 0, 0};
        float dst[4] = {0, 0, 0, 0};
        Pixels clip;
        Pixels box;  // pixels it may touch: its bounds within its clip
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    struct Frame;

    static Pixels Intersect(const Pixels& a, const Pixels& b);
    static Pixels Union(const Pixels& a, const Pixels& b);
    Pixels CanvasPixels() const;
    Pixels TargetPixels() const { return Pixels{0, 0, width_, height_}; }
    void Record(Op op, const float bounds[4]);
    bool SameOp(const Op& a, const Frame& fa, const Op& b, const Frame& fb) const;
    std::vector<Pixels> Damage() const;
    // Boxes to repaint merged into a few regions, grown over draws that must be redrawn whole.
    static std::vector<Pixels> Regions(const std::vector<Pixels>& boxes, const Frame& now);
    // Paints draws [first, end) of the frame into the region over the clear, and
    // counts it in the flush's report.
    void Paint(const Frame& frame, const Pixels& region, bool wholeTarget, size_t first = 0, size_t end = SIZE_MAX);
    void PaintOps(const Frame& frame, const Pixels& region, bool wholeTarget, size_t first, size_t end);
    void ClearArea(const Frame& frame, const Pixels& region, bool wholeTarget);
    // Paints the region from the kept picture: a copy of it, then on each live area
    // the draws from that area's first live one.
    void PaintKept(const Frame& frame, const Pixels& region, const LiveAreas& live);
    // Where the frame must be drawn live over the kept picture; false when the kept
    // picture is of little use for it. `stale` gets the area where it is out of date.
    bool LiveFor(const Frame& frame, LiveAreas& live, int64_t& stale) const;
    // Where each draw moved lately, gathered while the frame keeps its number of draws.
    void TrackMotion();
    bool ReadyToKeep(bool haveKept, int64_t stale) const;
    // Paints the frame whole and keeps a picture of it without what moves. False
    // when nothing was painted (so much moves that a picture would not pay; the one
    // kept before stays) or when keeping failed (none is kept then and the target
    // holds the whole frame).
    // `regions` are where the frame differs from the target (all of it when `full`).
    bool Keep(const std::vector<Pixels>& regions, bool full);
    void DropKept();
    void Run(const Frame& frame, const Op& op, const Pixels& region);
    bool BeginTarget();
    void EndTarget();
    void DrainGraveyard();

    void* Upload(const Texture& texture);  // SDL_Texture*
    // Resolves a prepared copy of the picture for the pixel rectangle; false when none could be made.
    bool DrawPrepared(const Texture& texture, const UvRect& source, int x, int y, int width, int height, Color tint);

    SDL_Renderer* renderer_;
    SDL_Surface* softwareTarget_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    Letterbox box_;
    std::vector<Pixels> clips_;
    std::shared_ptr<State> state_;
    std::unique_ptr<Frame> current_;
    std::unique_ptr<Frame> shown_;  // what the target holds
    bool prepare_ = false;
    bool partial_ = true;
    bool valid_ = false;     // the target holds shown_'s pixels
    bool flushed_ = true;    // current_ has run
    bool useTarget_ = false; // draws go to target_, copied to the window
    SDL_Texture* target_ = nullptr;
    // The still layers of the screen (the floor's backdrop, the cells' backings, the
    // bars, the light over them, a dialog's backdrop and panels) kept as one picture:
    // the frame keptFrame_ painted whole except on keptLive_, where it holds only the
    // draws before the first one that moves there. A repaint copies it and runs
    // only the draws that move, instead of blending every translucent layer again.
    SDL_Texture* kept_ = nullptr;
    std::unique_ptr<Frame> keptFrame_;
    LiveAreas keptLive_;
    int64_t keptAt_ = 0;
    struct Motion {
        Pixels box;                 // where it moved lately
        int64_t last = INT64_MIN / 2;  // the frame it last moved in
    };
    std::vector<Motion> motion_;  // by draw of the last frame
    // Draws of two frames that stand for the same thing: the first `first` by place,
    // the last `second` counted from the end.
    static std::pair<size_t, size_t> Align(const Frame& a, const Frame& b);
    int64_t motionSince_ = 0;
    FlushReport report_;
    std::vector<Area> areas_;
};

}  // namespace eng
