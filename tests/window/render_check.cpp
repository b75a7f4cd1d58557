// Runs the game offscreen on a small scene and looks at the screenshot it writes: the frame is
// drawn, +x is on the right, and active dialogs show while inactive ones do not.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct Png {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

  struct Rgb {
    int r, g, b;
  };
  Rgb At(int x, int y) const {
    const unsigned char* p = pixels.get() + (static_cast<size_t>(y) * width + x) * 3;
    return {p[0], p[1], p[2]};
  }
  template <class Match>
  int Count(int x0, int x1, const Match& match) const {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = x0; x < x1; ++x) n += match(At(x, y)) ? 1 : 0;
    return n;
  }
};

bool Near(Png::Rgb c, int r, int g, int b) {
  return std::abs(c.r - r) <= 4 && std::abs(c.g - g) <= 4 && std::abs(c.b - b) <= 4;
}

// Exit status of the game run with `args`; its output goes to `log`. TILTWING_TEST_PRELOAD is
// preloaded into the game alone (see tests/CMakeLists.txt).
int RunGame(const std::string& args, const std::string& log,
            const std::string& assets = TILTWING_WINDOW_ASSETS) {
  const char* preload = std::getenv("TILTWING_TEST_PRELOAD");
  const std::string command = (preload ? "LD_PRELOAD='" + std::string(preload) + "' " : "") +
                              std::string(TILTWING_EXE) + " --headless --prefs :memory: --assets " +
                              assets + " " + args + " > " + log + " 2>&1";
  return std::system(command.c_str());
}

std::string Slurp(const std::string& file) {
  std::string text, line;
  FILE* f = std::fopen(file.c_str(), "r");
  if (!f) return text;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, f)) text += buffer;
  std::fclose(f);
  return text;
}

TEST(OffscreenFrame, ShowsTheSceneAndOnlyActiveDialogs) {
  struct Case {
    const char* name;
    const char* script;  // empty: none
    bool dialogShown;
  };
  const Case cases[] = {
      {"open", "", true},
      {"closed", TILTWING_WINDOW_ASSETS "/close_dialog.play", false},
  };
  const std::filesystem::path dir = testing::TempDir();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string png = (dir / (std::string("frame_") + c.name + ".png")).string();
    const std::string log = (dir / (std::string("frame_") + c.name + ".log")).string();
    std::filesystem::remove(png);
    std::string args = "--screenshot " + png;
    args += *c.script ? std::string(" --script ") + c.script : std::string(" --frames 2");
    ASSERT_EQ(RunGame(args, log), 0) << Slurp(log);

    Png image;
    int channels = 0;
    image.pixels.reset(stbi_load(png.c_str(), &image.width, &image.height, &channels, 3));
    ASSERT_TRUE(image.pixels) << "no PNG at " << png;
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    EXPECT_EQ(channels, 3) << "a frame under an opaque sky is saved with no alpha";

    EXPECT_TRUE(Near(image.At(640, 5), 51, 153, 255)) << "sky colour at the top";
    auto red = [](Png::Rgb p) { return p.r > 120 && p.g < 30 && p.b < 30; };
    // The red box stands at x = -4, left of the camera: on the left half of the frame.
    EXPECT_GT(image.Count(0, 640, red), 5000);
    EXPECT_EQ(image.Count(640, 1280, red), 0);
    auto green = [](Png::Rgb p) { return p.g > 120 && p.r < 100 && p.b < 100; };
    EXPECT_GT(image.Count(0, 1280, green), 100000) << "the ground";
    auto magenta = [](Png::Rgb p) { return p.r > 200 && p.g < 60 && p.b > 200; };
    EXPECT_EQ(image.Count(0, 1280, magenta), 0) << "an inactive dialog was drawn";

    // The dialog's blue panel with its yellow button in the middle of the screen.
    EXPECT_EQ(Near(image.At(470, 300), 0, 0, 255), c.dialogShown);
    EXPECT_EQ(Near(image.At(640, 360), 255, 255, 0), c.dialogShown);
  }
}

Png Load(const std::string& file) {
  Png image;
  int channels = 0;
  image.pixels.reset(stbi_load(file.c_str(), &image.width, &image.height, &channels, 3));
  return image;
}

// Phones draw with OpenGL ES: a level's first frames look the same on it as on desktop OpenGL,
// the 3D world and the UI over it alike.
TEST(OffscreenFrame, OpenGlEsDrawsTheLevelAsDesktopGlDoes) {
  const std::filesystem::path dir = testing::TempDir();
  const std::string level = "--scene Level --set Mode=2 --set levelno=1 --frames 10";
  Png frames[2];
  const char* apis[] = {"", " --gles"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(apis[i]);
    const std::string png = (dir / ("level" + std::to_string(i) + ".png")).string();
    const std::string log = (dir / ("level" + std::to_string(i) + ".log")).string();
    ASSERT_EQ(RunGame(level + apis[i] + " --screenshot " + png, log, TILTWING_ASSETS_DIR), 0)
        << Slurp(log);
    EXPECT_EQ(Slurp(log).find("OpenGL ES 3") != std::string::npos, i == 1) << Slurp(log);
    frames[i] = Load(png);
    ASSERT_TRUE(frames[i].pixels) << "no PNG at " << png;
  }
  // The grass beside the runway, left of the objective dialog, is lit green on both.
  for (const Png& frame : frames) {
    auto grass = [](Png::Rgb p) { return p.g > p.r + 10 && p.g > p.b + 10; };
    int green = 0;
    for (int y = 380; y < 410; ++y)
      for (int x = 150; x < 185; ++x) green += grass(frame.At(x, y)) ? 1 : 0;
    EXPECT_GT(green, 30 * 35 * 8 / 10) << "the ground is not lit as grass";
    // The sky deepens from the haze at the horizon to blue overhead.
    EXPECT_LT(frame.At(640, 5).r + 15, frame.At(640, 150).r) << "no sky gradient";
  }
  ASSERT_EQ(frames[0].width, frames[1].width);
  ASSERT_EQ(frames[0].height, frames[1].height);
  long differing = 0;
  for (int y = 0; y < frames[0].height; ++y)
    for (int x = 0; x < frames[0].width; ++x) {
      const Png::Rgb a = frames[0].At(x, y), b = frames[1].At(x, y);
      differing += Near(a, b.r, b.g, b.b) ? 0 : 1;
    }
  EXPECT_LT(differing, frames[0].width * frames[0].height / 200) << "pixels that differ";
}

// The chase camera behind an aircraft in a 60 degree climb still shows sky above and ground
// below; a goal off to one side has its marker at that side's edge, one behind and to the right
// on the right.
TEST(OffscreenFrame, ClimbKeepsTheHorizonAndMarkersPointAtOffScreenGoals) {
  const std::filesystem::path dir = testing::TempDir();
  const std::string png = (dir / "guide.png").string(), log = (dir / "guide.log").string();
  std::filesystem::remove(png);
  ASSERT_EQ(RunGame("--scene Guide --frames 2 --screenshot " + png, log), 0) << Slurp(log);
  const Png image = Load(png);
  ASSERT_TRUE(image.pixels) << "no PNG at " << png;

  auto sky = [](Png::Rgb p) { return Near(p, 51, 153, 255); };
  auto ground = [](Png::Rgb p) { return p.g > 120 && p.r < 100 && p.b < 100; };
  EXPECT_GT(image.Count(0, image.width, sky), image.width * image.height / 10);
  EXPECT_GT(image.Count(0, image.width, ground), image.width * image.height / 10);

  auto cyan = [](Png::Rgb p) { return p.r < 40 && p.g > 220 && p.b > 220; };
  auto orange = [](Png::Rgb p) { return p.r > 220 && p.g > 100 && p.g < 150 && p.b < 40; };
  const int tenth = image.width / 10;
  EXPECT_GT(image.Count(0, tenth, cyan), 200) << "left goal's arrow at the left edge";
  EXPECT_EQ(image.Count(tenth, image.width, cyan), 0);
  EXPECT_GT(image.Count(image.width - 2 * tenth, image.width, orange), 200) << "on the right";
  EXPECT_EQ(image.Count(0, image.width / 2, orange), 0);
}

// The game's icon: the Icon scene drawn large and shrunk to a square, its sky see-through. The
// aircraft's red wing stands on a transparent background, with soft (partly transparent) edges.
TEST(OffscreenFrame, IconIsTheAircraftOnATransparentSquare) {
  const std::filesystem::path dir = testing::TempDir();
  const std::string png = (dir / "icon.png").string(), log = (dir / "icon.log").string();
  std::filesystem::remove(png);
  const std::string args = "--scene Icon --frames 1 --size 256x256 --screenshot-size 64x64";
  ASSERT_EQ(RunGame(args + " --screenshot " + png, log, TILTWING_ASSETS_DIR), 0) << Slurp(log);
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{
      stbi_load(png.c_str(), &width, &height, &channels, 4), stbi_image_free};
  ASSERT_TRUE(pixels) << "no PNG at " << png;
  ASSERT_EQ(width, 64);
  ASSERT_EQ(height, 64);
  EXPECT_EQ(channels, 4);
  auto at = [&](int x, int y) { return pixels.get() + (static_cast<size_t>(y) * width + x) * 4; };
  for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
    EXPECT_EQ(at(x, y)[3], 0) << "corner " << x << "," << y << " is not transparent";
  int opaque = 0, soft = 0, red = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = at(x, y);
      opaque += p[3] == 255;
      soft += p[3] > 0 && p[3] < 255;
      red += p[3] == 255 && p[0] > 150 && p[1] < 80 && p[2] < 80;
    }
  EXPECT_GT(opaque, width * height / 10) << "the aircraft fills too little of the icon";
  EXPECT_LT(opaque, width * height / 2) << "the background is not transparent";
  EXPECT_GT(soft, 50) << "the shrunk edges are not smooth";
  EXPECT_GT(red, 60) << "the red wing";
}

}  // namespace
