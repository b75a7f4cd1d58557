/*
 * Turns a frame of ImGui's draw lists into OpenGL calls, using one program for solid triangles and
 * another for textured ones. The constructor builds both programs, the shared vertex layout and
 * the font texture. Draw sets the common state and projection, then DrawList uploads each list and
 * walks its commands. SplitIntoRuns cuts a command into runs of one kind, left in runs_ for
 * DrawList to draw before the next command refills it. The GL and ImGui contexts must both exist
 * from construction through destruction.
 */
#include "platform/ui/backend/ui_draw_gl.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstddef>

#include "platform/render/backend/gl_program.h"

namespace tw {

namespace {

// Both programs use this shader. Locations 0, 1 and 2 must match the attribute pointers set in the
// constructor.
const char* kUiVertexShader = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform mat4 projection;
out vec2 texel;
out vec4 tint;
void main() {
  texel = uv;
  tint = color;
  gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

// At the white texel a sample would be (1, 1, 1, 1), so leaving the texture out gives the same
// colour.
const char* kSolidFragmentShader = R"(
precision mediump float;
in vec4 tint;
out vec4 fragColor;
void main() {
  fragColor = tint;
}
)";

const char* kTexturedFragmentShader = R"(
precision mediump float;
in vec2 texel;
in vec4 tint;
uniform sampler2D image;
out vec4 fragColor;
void main() {
  fragColor = tint * texture(image, texel);
}
)";

// The atlas is white with coverage in alpha: one byte a texel, read as (1, 1, 1, coverage), is a
// quarter of the texture the renderer keeps for it (about 0.6 MB instead of 2.5).
uint32_t UploadFontTexture() {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* coverage = nullptr;
  int width = 0, height = 0;
  // Builds the atlas if that has not happened yet, so fonts must be added before. The pixels
  // belong to the atlas and must be uploaded before ClearTexData.
  io.Fonts->GetTexDataAsAlpha8(&coverage, &width, &height);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Without these four settings a sample of this one-channel texture would read (coverage, 0, 0,
  // 1).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  // Rows are packed without padding. Under the default alignment of 4, a 510 texel row would be
  // read as 512 bytes and the glyphs would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Draw commands carry this id back: DrawList binds it, and SplitIntoRuns compares with it to
  // recognise the atlas.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
  // The glyphs live on in the texture and the font's tables; the atlas is never built again, so
  // neither its pixels nor the font file it was built from (0.7 MB) are kept.
  io.Fonts->ClearTexData();
  io.Fonts->ClearInputData();
  return texture;
}

}  // namespace

UiDrawGl::UiDrawGl(const char* glslVersion) {
  solidProgram_ = LinkProgram(glslVersion, kUiVertexShader, kSolidFragmentShader);
  texturedProgram_ = LinkProgram(glslVersion, kUiVertexShader, kTexturedFragmentShader);
  solidProjection_ = glGetUniformLocation(solidProgram_, "projection");
  texturedProjection_ = glGetUniformLocation(texturedProgram_, "projection");
  texturedSampler_ = glGetUniformLocation(texturedProgram_, "image");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  // The vertex array remembers the index buffer and the attribute pointers with their buffer, but
  // not the GL_ARRAY_BUFFER binding, so Draw binds that one again for the uploads.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const GLsizei stride = sizeof(ImDrawVert);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  // Normalised: a colour byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
  fontTexture_ = UploadFontTexture();
}

UiDrawGl::~UiDrawGl() {
  // Needs ImGui's context, so this object must go before it does.
  ImGui::GetIO().Fonts->SetTexID(nullptr);
  glDeleteTextures(1, &fontTexture_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(solidProgram_);
  glDeleteProgram(texturedProgram_);
}

void UiDrawGl::Draw(const ImDrawData& data) {
  // Framebuffer pixels: 800 by 600 at scale 2 gives 1600 by 1200. A zero size returns before the
  // projection would divide by it.
  const int width = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
  const int height = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
  if (width <= 0 || height <= 0) return;
  glViewport(0, 0, width, height);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5 +
  // 1 * 0.5 = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  // Pixels from the display's top left, y down, to clip space.
  const float l = data.DisplayPos.x, r = l + data.DisplaySize.x;
  const float t = data.DisplayPos.y, b = t + data.DisplaySize.y;
  // Column by column, as GL reads it. For a display 800 by 600 at the origin, x 0 and 800 map to
  // -1 and 1, y 0 and 600 to 1 and -1.
  const float projection[16] = {
      2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
      (t + b) / (b - t), 0, 1};
  // Uniforms belong to a program, so both get the projection here; DrawList then switches programs
  // without setting it again.
  glUseProgram(solidProgram_);
  glUniformMatrix4fv(solidProjection_, 1, GL_FALSE, projection);
  glUseProgram(texturedProgram_);
  glUniformMatrix4fv(texturedProjection_, 1, GL_FALSE, projection);
  glUniform1i(texturedSampler_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  for (int i = 0; i < data.CmdListsCount; ++i) DrawList(*data.CmdLists[i], data, height);
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

// Each list overwrites the shared buffers, so it must be drawn before the next is uploaded.
void UiDrawGl::DrawList(const ImDrawList& list, const ImDrawData& data, int framebufferHeight) {
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)),
               list.VtxBuffer.Data, GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
               list.IdxBuffer.Data, GL_STREAM_DRAW);
  const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  const ImVec2 scale = data.FramebufferScale;
  for (const ImDrawCmd& cmd : list.CmdBuffer) {
    if (cmd.UserCallback) {
      // ImDrawCallback_ResetRenderState is a marker, not a function, and must not be called.
      if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(&list, &cmd);
      continue;
    }
    const ImVec4 clip((cmd.ClipRect.x - data.DisplayPos.x) * scale.x,
                      (cmd.ClipRect.y - data.DisplayPos.y) * scale.y,
                      (cmd.ClipRect.z - data.DisplayPos.x) * scale.x,
                      (cmd.ClipRect.w - data.DisplayPos.y) * scale.y);
    // An empty rectangle shows nothing, and a negative size would be a GL error in glScissor.
    if (clip.z <= clip.x || clip.w <= clip.y) continue;
    // GL counts scissor rows from the bottom: in a framebuffer 600 high, a clip bottom of 150
    // becomes y = 450.
    glScissor(static_cast<int>(clip.x), framebufferHeight - static_cast<int>(clip.w),
              static_cast<int>(clip.z - clip.x), static_cast<int>(clip.w - clip.y));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.TextureId)));
    SplitIntoRuns(list, cmd);
    for (const Run& run : runs_) {
      glUseProgram(run.solid ? solidProgram_ : texturedProgram_);
      // The last argument is a byte offset into the bound index buffer: index 6 with two-byte
      // indices is 12.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), indexType,
                     reinterpret_cast<const void*>(run.first * sizeof(ImDrawIdx)));
    }
  }
}

// Consecutive triangles of one kind make one run, so everything is still drawn in ImGui's order.
// A triangle is solid when all its corners sit on the font texture's white texel.
void UiDrawGl::SplitIntoRuns(const ImDrawList& list, const ImDrawCmd& cmd) {
  runs_.clear();
  const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
  // Only in the atlas does that position mean white, so triangles with any other texture are never
  // solid.
  const bool atlas = cmd.TextureId == ImGui::GetIO().Fonts->TexID;
  auto onWhite = [&](ImDrawIdx index) {
    const ImVec2 uv = list.VtxBuffer[static_cast<int>(index)].uv;
    // Exact comparison works because ImGui copies this same value into the vertices of its fills.
    return uv.x == white.x && uv.y == white.y;
  };
  for (uint32_t i = cmd.IdxOffset; i + 2 < cmd.IdxOffset + cmd.ElemCount; i += 3) {
    const ImDrawIdx* corners = list.IdxBuffer.Data + i;
    const bool solid = atlas && onWhite(corners[0]) && onWhite(corners[1]) && onWhite(corners[2]);
    // Two solid triangles, a glyph triangle and a solid one, starting at index 0, give runs at 0,
    // 6 and 9 with counts 6, 3 and 3.
    if (!runs_.empty() && runs_.back().solid == solid)
      runs_.back().count += 3;
    else
      runs_.push_back({i, 3, solid});
  }
}

}  // namespace tw
