#pragma once
// A renderer that rasterises nothing and only counts what it is asked to draw:
// the benchmarks' measure of the game's and the engine's own frame cost, apart
// from the software renderer's pixel work (a phone's GPU does that).

#include <array>
#include <span>

#include "engine/ui/Renderer.h"

class QuadCountingRenderer final : public eng::Renderer {
 public:
  float PixelsPerUnit() const override { return 0.5f; }
  void DrawTriangles(const eng::Texture*, std::span<const eng::Vertex>, std::span<const int>) override {}
  void DrawQuad(const eng::Texture*, const eng::UvRect&, const std::array<eng::Vec2, 4>&, eng::Color) override {
    ++stats_.quads;
  }
  void PushClip(const eng::Rect&) override {}
  void PopClip() override {}
  long Quads() const { return static_cast<long>(stats_.quads); }
};
