#include "platform/ui/backend/ui_renderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/trigonometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/backend/action_bindings.h"
#include "platform/ui/ui.h"

namespace tw {

namespace {

const ImU32 kFocusRingColor = IM_COL32(255, 255, 255, 255);
const ImU32 kFocusRimColor = IM_COL32(15, 20, 30, 230);

// Glyphs are rasterised once at this size and scaled to each Text's size.
constexpr float kFontPixels = 48.0f;
const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

ImU32 ToColor(const glm::vec4& c, float dim = 1.0f) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r * dim, c.g * dim, c.b * dim, c.a));
}

ImVec2 V(glm::vec2 v) {
  return ImVec2(v.x, v.y);
}

// The image's rectangle filled from the left to `fill`, turned about its centre.
void DrawImage(ImDrawList& draw, const UiItem& item, const Image& image, float dim) {
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f || image.color.a <= 0.0f) return;
  const glm::vec2 centre = 0.5f * (item.min + item.max);
  const glm::vec2 right(item.min.x + (item.max.x - item.min.x) * fill, item.max.y);
  glm::vec2 corners[4] = {item.min, {right.x, item.min.y}, right, {item.min.x, item.max.y}};
  // Screen y points down, so a positive (counter-clockwise) angle turns by -angle here.
  const float a = glm::radians(-image.rotation);
  const float c = std::cos(a), s = std::sin(a);
  for (glm::vec2& p : corners) {
    const glm::vec2 d = p - centre;
    p = centre + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
  }
  draw.AddQuadFilled(V(corners[0]), V(corners[1]), V(corners[2]), V(corners[3]),
                     ToColor(image.color, dim));
}

void DrawText(ImDrawList& draw, ImFont* font, const UiItem& item, const Text& text) {
  if (text.text.empty()) return;
  const float size = text.size * item.scale;
  const float width = std::max(item.max.x - item.min.x, size);
  const char* begin = text.text.c_str();
  const char* end = begin + text.text.size();
  ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, width, begin, end);
  const glm::vec2 centre = 0.5f * (item.min + item.max);
  ImVec2 at(centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f);
  draw.AddText(font, size, at, ToColor(text.color), begin, end, width);
}

bool Vertical(const UiItem& item) {
  return item.max.y - item.min.y > item.max.x - item.min.x;
}

// Where along the slider its value sits, 0 at the bottom (or left) end, 1 at the top (right).
float SliderFraction(const Slider& slider) {
  const float range = slider.maxValue - slider.minValue;
  return range > 0.0f ? (slider.Value() - slider.minValue) / range : 0.0f;
}

void DrawSlider(ImDrawList& draw, const UiItem& item, const Slider& slider) {
  const float t = SliderFraction(slider);
  const float round = 6.0f * item.scale;
  draw.AddRectFilled(V(item.min), V(item.max), IM_COL32(20, 24, 30, 170), round);
  glm::vec2 lo = item.min, hi = item.max, knobLo, knobHi;
  const float knob = 18.0f * item.scale;
  if (Vertical(item)) {
    const float y = item.max.y - t * (item.max.y - item.min.y);
    lo.y = y;
    knobLo = {item.min.x, std::max(item.min.y, y - knob * 0.5f)};
    knobHi = {item.max.x, std::min(item.max.y, y + knob * 0.5f)};
  } else {
    const float x = item.min.x + t * (item.max.x - item.min.x);
    hi.x = x;
    knobLo = {std::max(item.min.x, x - knob * 0.5f), item.min.y};
    knobHi = {std::min(item.max.x, x + knob * 0.5f), item.max.y};
  }
  draw.AddRectFilled(V(lo), V(hi), IM_COL32(60, 170, 90, 200), round);
  draw.AddRectFilled(V(knobLo), V(knobHi), IM_COL32(235, 235, 235, 255), round);
}

void HelpRow(const char* what, const std::string& keys, const std::string& buttons) {
  ImGui::TableNextRow();
  ImGui::TableNextColumn();
  ImGui::TextUnformatted(what);
  ImGui::TableNextColumn();
  ImGui::TextUnformatted(keys.c_str());
  ImGui::TableNextColumn();
  ImGui::TextUnformatted(buttons.c_str());
}

void DragSlider(const UiItem& item, Slider& slider) {
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  float t = Vertical(item) ? (item.max.y - mouse.y) / std::max(1.0f, item.max.y - item.min.y)
                           : (mouse.x - item.min.x) / std::max(1.0f, item.max.x - item.min.x);
  t = std::clamp(t, 0.0f, 1.0f);
  slider.SetValue(slider.minValue + t * (slider.maxValue - slider.minValue));
}

}  // namespace

UiRenderer::UiRenderer(SDL_Window* window, void* glContext, const char* glslVersion) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  for (const char* file : kFontFiles)
    if (std::filesystem::exists(file) && (font_ = io.Fonts->AddFontFromFileTTF(file, kFontPixels)))
      break;
  if (!font_) font_ = io.Fonts->AddFontDefault();
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 8.0f;
  ImGui_ImplSDL2_InitForOpenGL(window, glContext);
  ImGui_ImplOpenGL3_Init(glslVersion);
}

UiRenderer::~UiRenderer() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void UiRenderer::ProcessEvent(const SDL_Event& event) {
  ImGui_ImplSDL2_ProcessEvent(&event);
  if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN) focus_.Clear();
}

void UiRenderer::Draw(Engine& engine, bool showHelp) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ApplyFocusQueue(engine);

  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(display);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin("##widgets", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav);
  DrawWidgets();
  Interact();
  ImGui::End();
  ImGui::PopStyleVar(2);
  if (showHelp) DrawHelp();

  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiRenderer::Layout(Engine& engine) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  LayoutUi(engine, {display.x, display.y}, items_);
  focus_.Update(items_, {display.x, display.y}, engine.GetTime().timeScale > 0.0);
}

// A press may open or close a dialog: each key acts on the widgets as the one before left them.
void UiRenderer::ApplyFocusQueue(Engine& engine) {
  for (FocusCommand command : focusQueue_) {
    Layout(engine);
    focus_.Apply(command);
  }
  focusQueue_.clear();
  Layout(engine);
}

void UiRenderer::DrawWidgets() {
  ImDrawList& draw = *ImGui::GetWindowDrawList();
  for (const UiItem& item : items_) {
    const GameObject& object = *item.object;
    const Button* button = object.GetComponent<Button>();
    const bool held = heldButton_ == &object || focus_.HeldDown(object);
    const float dim = !button                       ? 1.0f
                      : !button->interactable       ? 0.5f
                      : held                        ? 0.75f
                      : focus_.Focused() == &object ? 1.3f
                                                    : 1.0f;
    if (const Image* image = object.GetComponent<Image>()) DrawImage(draw, item, *image, dim);
    if (const Slider* slider = object.GetComponent<Slider>()) DrawSlider(draw, item, *slider);
    if (const Text* text = object.GetComponent<Text>()) DrawText(draw, font_, item, *text);
  }
  DrawFocusRing(draw);
}

// Over everything, so that nothing drawn later hides where the focus is: a white ring with a dark
// rim, plain on any colour of button and background.
void UiRenderer::DrawFocusRing(ImDrawList& draw) {
  for (const UiItem& item : focus_.Reachable()) {
    if (item.object != focus_.Focused()) continue;
    const float k = item.scale, round = 6.0f * k;
    const glm::vec2 ring(5.0f * k), rim(8.0f * k);
    draw.AddRect(V(item.min - rim), V(item.max + rim), kFocusRimColor, round, 0, 2.0f * k);
    draw.AddRect(V(item.min - ring), V(item.max + ring), kFocusRingColor, round, 0, 4.0f * k);
  }
}

// Topmost first, so that the widget drawn last is the one the pointer reaches.
void UiRenderer::Interact() {
  pointerOnWidget_ = false;
  const void* held = nullptr;
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    GameObject& object = *it->object;
    Button* button = object.GetComponent<Button>();
    Slider* slider = object.GetComponent<Slider>();
    if (!button && !slider && !object.GetComponent<Image>()) continue;
    const glm::vec2 size = glm::max(it->max - it->min, glm::vec2(1.0f));
    ImGui::SetCursorScreenPos(V(it->min));
    ImGui::PushID(&object);
    ImGui::InvisibleButton("##w", V(size));
    ImGui::PopID();
    const bool activated = ImGui::IsItemActivated(), deactivated = ImGui::IsItemDeactivated();
    if (ImGui::IsItemHovered() || ImGui::IsItemActive()) pointerOnWidget_ = true;
    if (ImGui::IsItemActive() && button) held = &object;
    // A binding may switch widgets off or change the scene: widgets below re-check.
    if (!object.ActiveInHierarchy()) continue;
    if (button && activated) button->Press();
    if (button && deactivated) button->Release();
    if (slider && ImGui::IsItemActive()) DragSlider(*it, *slider);
  }
  heldButton_ = held;
}

void UiRenderer::DrawHelp() {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowBgAlpha(0.88f);
  ImGui::Begin("Controls (F1 closes)", nullptr,
               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove);
  ImGui::SetWindowFontScale(0.4f * std::max(1.0f, display.y / kReferenceHeight));
  if (ImGui::BeginTable("bindings", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) {
    ImGui::TableSetupColumn("action");
    ImGui::TableSetupColumn("keys");
    ImGui::TableSetupColumn("gamepad");
    ImGui::TableHeadersRow();
    for (const ActionBinding& b : ActionBindings()) HelpRow(b.what, KeyNames(b), ButtonNames(b));
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextDisabled("menus and dialogs");
    for (const FocusBinding& b : FocusBindings()) HelpRow(b.what, KeyNames(b), ButtonNames(b));
    ImGui::EndTable();
  }
  ImGui::Separator();
  ImGui::TextUnformatted("Tilt: W A S D or the arrow keys, the right mouse button held and moved,");
  ImGui::TextUnformatted("a gamepad's left stick, or a gamepad's own motion sensor.");
  ImGui::TextUnformatted("The arrows, Space, the D-pad and A work the buttons of menus");
  ImGui::TextUnformatted("and dialogs, and fly while a flight is under way. Tab, Shift+Tab");
  ImGui::TextUnformatted("and Return always work the buttons.");
  ImGui::End();
}

}  // namespace tw
