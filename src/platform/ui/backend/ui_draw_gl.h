#pragma once
// Draws ImGui's lists with OpenGL (3.3 core or ES 3.0). Most of the UI is solid fills (panels,
// bars, buttons): those are drawn by a program that reads no texture, and only glyphs and images
// read theirs. Software rendering pays for every instruction a pixel runs, and the stock backend
// reads the font texture for every pixel of every panel.

#include <cstdint>
#include <vector>

struct ImDrawData;
struct ImDrawList;
struct ImDrawCmd;

namespace tw {

class UiDrawGl {
 public:
  // `glslVersion`: the context's shader version line. Uploads ImGui's font texture.
  explicit UiDrawGl(const char* glslVersion);
  ~UiDrawGl();
  UiDrawGl(const UiDrawGl&) = delete;
  UiDrawGl& operator=(const UiDrawGl&) = delete;

  void Draw(const ImDrawData& data);

 private:
  struct Run {
    uint32_t first, count;  // indices into the list's index buffer
    bool solid;
  };
  void DrawList(const ImDrawList& list, const ImDrawData& data, int framebufferHeight);
  void SplitIntoRuns(const ImDrawList& list, const ImDrawCmd& cmd);

  uint32_t solidProgram_ = 0, texturedProgram_ = 0;
  int solidProjection_ = -1, texturedProjection_ = -1, texturedSampler_ = -1;
  uint32_t vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, fontTexture_ = 0;
  std::vector<Run> runs_;
};

}  // namespace tw
