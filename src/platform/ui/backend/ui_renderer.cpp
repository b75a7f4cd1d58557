#include "platform/ui/backend/ui_renderer.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <filesystem>

#include "platform/ui/backend/ui_draw_gl.h"

namespace tw {

namespace {

// Glyphs are rasterised once at this size and scaled to each Text's size.
constexpr float kFontPixels = 48.0f;
const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

ImFont* LoadFont() {
  ImGuiIO& io = ImGui::GetIO();
  // Glyphs this large need no sub-pixel copies.
  ImFontConfig config;
  config.OversampleH = 1;
  // Latin, and the tick a completed level shows.
  static const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2714, 0x2714, 0};
  for (const char* file : kFontFiles)
    if (std::filesystem::exists(file))
      if (ImFont* font = io.Fonts->AddFontFromFileTTF(file, kFontPixels, &config, kGlyphs))
        return font;
  return io.Fonts->AddFontDefault();
}

ImFont* CreateContext() {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Null keeps ImGui from writing its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  return LoadFont();
}

// Events are stamped on SDL's tick clock as they are read; the widgets compare them with it.
double Seconds(Uint32 ticks) {
  return ticks / 1000.0;
}

}  // namespace

UiRenderer::UiRenderer(SDL_Window* window, void* glContext, const char* glslVersion)
    : widgets_(CreateContext()) {
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 8.0f;
  ImGui_ImplSDL2_InitForOpenGL(window, glContext);
  draw_ = std::make_unique<UiDrawGl>(glslVersion);
}

UiRenderer::~UiRenderer() {
  // UiDrawGl's destructor reaches into ImGui's font atlas, so it must run before the context goes.
  draw_.reset();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void UiRenderer::ProcessEvent(const SDL_Event& event) {
  ImGui_ImplSDL2_ProcessEvent(&event);
  if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN)
    widgets_.PointerDown(Seconds(event.common.timestamp));
}

void UiRenderer::Draw(Engine& engine, bool showHelp) {
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  widgets_.Run(engine, showHelp, Seconds(SDL_GetTicks()));
  ImGui::Render();
  draw_->Draw(*ImGui::GetDrawData());
}

}  // namespace tw
