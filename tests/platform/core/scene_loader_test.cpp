#include "platform/core/scene_loader.h"

#include <gtest/gtest.h>

#include "platform/core/engine_host.h"
#include "platform/platform_types.h"
#include "platform/ui/ui.h"
#include "test_support.h"

namespace {

using nlohmann::json;
using tw::GameObject;

// A component with one field of every kind the loader reads.
class Probe : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<Probe>& t) {
    t.Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("on", &Probe::on)
        .Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Field("minutes", &Probe::minutes)
        .Field("target", &Probe::target)
        .Field("counter", &Probe::counter)
        .Operation("Hide", &Probe::Hide)
        .Operation("Add", &Probe::Add);
  }
  void Hide(GameObject* obj) { obj->SetActive(false); }
  void Add(int n) { count += n; }

  int count = 0;
  float speed = 0;
  bool on = false;
  std::string label;
  glm::vec3 offset{0.0f};
  std::vector<int> minutes;
  tw::Ref<GameObject> target;
  tw::Ref<tw::Text> counter;
};

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw::RegisterPlatformTypes();
    tw::TypeRegistry::Global().Register<Probe>("Probe");
  }
  tw::LoadResult Stage(const std::string& text) {
    return tw::StageScene(engine, json::parse(text), "test.json", TILTWING_TEST_DATA "/templates");
  }
  tw::EngineHost engine;
};

TEST_F(SceneLoaderTest, BuildsObjectsFieldsForwardReferencesAndBindings) {
  auto result = Stage(R"({"objects": [
    {"name": "Logic", "components": [{"type": "Probe", "count": 3, "speed": 1.5, "on": true,
      "label": "hi", "offset": [1, 2, 3], "minutes": [2, 3], "target": "Canvas/Dialog",
      "counter": "Canvas/Counter"}]},
    {"name": "Canvas", "children": [
      {"name": "Counter", "components": [{"type": "Text", "text": "0 / 7"}]},
      {"name": "Dialog", "active": false, "position": [0, 1, 0], "tag": "dialog", "children": [
        {"name": "Ok", "components": [{"type": "Button",
          "press": [{"target": "Logic", "component": "Probe", "op": "Add", "arg": {"int": 2}}],
          "release": [{"target": "Logic", "component": "Probe", "op": "Hide",
                       "arg": {"object": ".."}}]}]}]}]}]})");
  ASSERT_TRUE(result.ok) << result.errors[0];
  engine.CommitStaged();
  Probe* probe = engine.Find("Logic")->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->count, 3);
  EXPECT_FLOAT_EQ(probe->speed, 1.5f);
  EXPECT_TRUE(probe->on);
  EXPECT_EQ(probe->label, "hi");
  EXPECT_EQ(probe->offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(probe->minutes, (std::vector<int>{2, 3}));
  EXPECT_EQ(probe->target.get(), engine.Find("Canvas/Dialog"));
  EXPECT_EQ(probe->counter->text, "0 / 7");
  EXPECT_FALSE(engine.Find("Canvas/Dialog")->ActiveSelf());
  EXPECT_EQ(engine.Find("Canvas/Dialog")->Tag(), "dialog");

  GameObject* ok = engine.Find("Canvas/Dialog/Ok");
  engine.Find("Canvas/Dialog")->SetActive(true);
  ok->GetComponent<tw::Button>()->Press();
  EXPECT_EQ(probe->count, 5);
  ok->GetComponent<tw::Button>()->Release();
  EXPECT_FALSE(engine.Find("Canvas/Dialog")->ActiveSelf());
}

struct BadCase {
  const char* what;
  const char* scene;
  const char* error;  // a part of the one error reported
};

class BadSceneData : public SceneLoaderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSceneData, IsRefusedWithAnErrorNamingFileObjectAndField) {
  LogCapture quiet;
  auto result = Stage(GetParam().scene);
  EXPECT_FALSE(result.ok);
  ASSERT_FALSE(result.errors.empty());
  EXPECT_NE(result.errors[0].find(GetParam().error), std::string::npos) << result.errors[0];
  EXPECT_EQ(result.errors[0].rfind("test.json: ", 0), 0u) << result.errors[0];
  EXPECT_TRUE(engine.Staged().empty());
  EXPECT_EQ(engine.RootCount(), 0u);
}

#define SCENE(objects) "{\"objects\": [" objects "]}"
INSTANTIATE_TEST_SUITE_P(
    Table, BadSceneData,
    ::testing::Values(
        BadCase{"not a scene", R"([1, 2])", "a scene is an object with a list \"objects\""},
        BadCase{"object without a name", SCENE(R"({"tag": "x"})"), "needs a \"name\""},
        BadCase{"name with a slash", SCENE(R"({"name": "a/b"})"), "a/b: an object name"},
        BadCase{"unknown key", SCENE(R"({"name": "A", "colour": 1})"), "A: colour: unknown key"},
        BadCase{"unknown key deep down",
                SCENE(R"({"name": "A", "children": [{"name": "B", "children": [
                  {"name": "C", "_": null}]}]})"),
                "A/B/C: _: unknown key"},
        BadCase{"unknown component", SCENE(R"({"name": "A", "components": [{"type": "Txt"}]})"),
                "A: unknown component type \"Txt\""},
        BadCase{"unknown field",
                SCENE(R"({"name": "A", "components": [{"type": "Probe", "cuont": 1}]})"),
                "A: Probe has no field \"cuont\" (fields: count"},
        BadCase{"fraction for an int",
                SCENE(R"({"name": "A", "components": [{"type": "Probe", "count": 1.9}]})"),
                "A: Probe.count: expected a whole number, got number 1.9"},
        BadCase{"int out of range",
                SCENE(R"({"name": "A", "components": [{"type": "Probe", "count": 4294967296}]})"),
                "Probe.count: value 4294967296 is out of range"},
        BadCase{"text for a number",
                SCENE(R"({"name": "A", "components": [{"type": "Probe", "speed": "1"}]})"),
                "Probe.speed: expected a number, got text \"1\""},
        BadCase{"short vector",
                SCENE(R"({"name": "A", "components": [{"type": "Probe", "offset": [1, 2]}]})"),
                "Probe.offset: expected a list of 3 numbers"},
        BadCase{"bad list entry",
                SCENE(R"({"name": "A", "components": [{"type": "Probe", "minutes": [1, "x"]}]})"),
                "Probe.minutes: entry 1: expected a whole number"},
        BadCase{"dangling reference",
                SCENE(R"({"name": "A", "components": [{"type": "Probe", "target": "B/C"}]})"),
                "A: Probe.target: no object at \"B/C\""},
        BadCase{"reference to an object without the component",
                SCENE(R"({"name": "A", "components": [{"type": "Probe", "counter": "A"}]})"),
                "Probe.counter: object \"A\" has no Text"},
        BadCase{"binding to an unknown operation",
                SCENE(R"({"name": "A", "components": [{"type": "Probe"}, {"type": "Button",
                  "press": [{"target": ".", "component": "Probe", "op": "Fly"}]}]})"),
                "Button.press: entry 0: Probe has no operation \"Fly\""},
        BadCase{"binding argument of the wrong kind",
                SCENE(R"({"name": "A", "components": [{"type": "Probe"}, {"type": "Button",
                  "press": [{"target": ".", "component": "Probe", "op": "Add",
                             "arg": {"text": "2"}}]}]})"),
                "Probe.Add takes an int"},
        BadCase{"binding to an object without the component",
                SCENE(R"({"name": "A", "components": [{"type": "Button",
                  "press": [{"target": ".", "component": "Probe", "op": "Add"}]}]})"),
                "object \"A\" has no Probe"},
        BadCase{"unknown template", SCENE(R"({"template": "nope", "name": "A"})"),
                "A: template \"nope\": "},
        BadCase{"template set on a missing child",
                SCENE(R"({"template": "dialog", "name": "D", "set": {"Nope": {"Text": {}}}})"),
                "template \"dialog\" has no object \"Nope\""},
        BadCase{"template that uses itself", SCENE(R"({"template": "loop", "name": "L"})"),
                "templates nest too deep"}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(SceneLoaderTest, TemplatesAreCopiedWithOverridesAndSets) {
  auto result = Stage(R"({"objects": [
    {"template": "dialog", "name": "Pause", "active": false,
     "set": {"Title": {"Text": {"text": "Paused"}}},
     "children": [{"name": "Extra"}]}]})");
  ASSERT_TRUE(result.ok) << result.errors[0];
  engine.CommitStaged();
  GameObject* pause = engine.Find("Pause");
  ASSERT_NE(pause, nullptr);
  EXPECT_FALSE(pause->ActiveSelf());
  EXPECT_EQ(engine.Find("Pause/Title")->GetComponent<tw::Text>()->text, "Paused");
  EXPECT_EQ(engine.Find("Pause/Body")->GetComponent<tw::Text>()->text, "template body");
  EXPECT_EQ(pause->Child(pause->ChildCount() - 1)->Name(), "Extra");
}

TEST_F(SceneLoaderTest, SetReachesIntoTemplatesUsedByTheTemplate) {
  auto result = Stage(R"({"objects": [
    {"template": "panel", "name": "Hud", "set": {"Dialog/Title": {"Text": {"text": "Deep"}}}}]})");
  ASSERT_TRUE(result.ok) << result.errors[0];
  engine.CommitStaged();
  EXPECT_EQ(engine.Find("Hud/Dialog/Title")->GetComponent<tw::Text>()->text, "Deep");
}

TEST(SceneFiles, ParseErrorsNameFileLineAndColumn) {
  json out;
  std::string error;
  EXPECT_FALSE(tw::ReadJsonFile(TILTWING_TEST_DATA "/broken_json.json", out, error));
  EXPECT_NE(error.find("broken_json.json: parse error at line 3, column"), std::string::npos)
      << error;
  EXPECT_FALSE(tw::ReadJsonFile(TILTWING_TEST_DATA "/missing.json", out, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

// ---- scene manager ----

class Keeper : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<Keeper>&) {}
  void OnCreate() override { GetEngine().DontDestroyOnLoad(Object()); }
};

// "First" holds a survivor named Manager; "Second" and "Broken" come after it.
class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw::RegisterPlatformTypes();
    tw::TypeRegistry::Global().Register<Keeper>("Keeper");
    engine.Scenes().SetBuildList(
        {{"First", "first.json"}, {"Second", "second.json"}, {"Broken", "broken.json"}},
        TILTWING_TEST_DATA "/scenes");
    ASSERT_TRUE(engine.Scenes().LoadNow(engine, 0));
  }
  LogCapture log;
  tw::EngineHost engine;
};

TEST_F(SceneManagerTest, LoadsAtTheEndOfTheFrameAndKeepsSurvivors) {
  EXPECT_EQ(engine.Scenes().ActiveName(), "First");
  ASSERT_NE(engine.Find("Manager"), nullptr);

  EXPECT_TRUE(engine.Scenes().LoadScene("Second"));
  EXPECT_NE(engine.Find("FirstOnly"), nullptr);  // not before the frame ends
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.Scenes().ActiveIndex(), 1);
  EXPECT_EQ(engine.Find("FirstOnly"), nullptr);
  EXPECT_NE(engine.Find("SecondOnly"), nullptr);
  EXPECT_NE(engine.Find("Manager"), nullptr);

  // The new scene may point at survivors, but not at objects of the scene it replaces.
  auto result = tw::StageScene(engine, json::parse(R"({"objects": [{"name": "X", "components": [
      {"type": "Button", "press": [{"target": "Manager", "component": "GameObject",
                                    "op": "SetActive", "arg": {"bool": true}}]}]}]})"),
                               "survivor.json", "");
  EXPECT_TRUE(result.ok);
  engine.DiscardStaged();
  result = tw::StageScene(engine, json::parse(R"({"objects": [{"name": "X", "components": [
      {"type": "Button", "press": [{"target": "SecondOnly", "component": "GameObject",
                                    "op": "SetActive", "arg": {"bool": true}}]}]}]})"),
                          "replaced.json", "");
  EXPECT_FALSE(result.ok);

  EXPECT_FALSE(engine.Scenes().LoadScene("Nowhere"));
  EXPECT_FALSE(engine.Scenes().LoadScene(7));
  EXPECT_TRUE(log.Contains("no scene named \"Nowhere\""));
  EXPECT_TRUE(log.Contains("no scene at build index 7"));
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.Scenes().ActiveName(), "Second");

  engine.GetTime().timeScale = 0.0;
  engine.Scenes().LoadScene(engine.Scenes().ActiveIndex() - 1);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.Scenes().ActiveName(), "First");
  EXPECT_EQ(engine.GetTime().timeScale, 0.0);  // the time scale survives loads
}

TEST_F(SceneManagerTest, SceneWithBadDataLeavesTheCurrentSceneInPlace) {
  engine.Scenes().LoadScene("Broken");
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.Scenes().ActiveName(), "First");
  EXPECT_NE(engine.Find("FirstOnly"), nullptr);
  EXPECT_TRUE(log.Contains("scene \"Broken\" was not loaded"));
}

}  // namespace
