/*
 * Stages JSON scenes, templates and build lists into an engine, then checks what was built or the
 * wording of the refusal. The loader tests hand text or files to a staging function, read the
 * errors in its result, and call CommitStaged before they look objects up by path. A refused scene
 * must leave nothing staged. Component types come from a global registry, which the fixtures fill
 * in SetUp before a scene can name them. The scene manager tests start from a build list instead,
 * and swap scenes at the end of a frame.
 */
#include "platform/core/scene_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
  // The names given here are the ones scene data must use, and they appear in the error texts the
  // table below expects. The pair after mass and size is the accepted range, applied to a vector
  // number by number: size [1, 0, 1] is refused because of its 0. An operation is what a button
  // binding can call by name.
  static void Declare(tw::TypeBuilder<Probe>& t) {
    t.Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("on", &Probe::on)
        .Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Field("minutes", &Probe::minutes)
        .Field("target", &Probe::target)
        .Field("counter", &Probe::counter)
        .Field("mass", &Probe::mass, {0.001f, 1e6f})
        .Field("size", &Probe::size, {0.001f, 1e5f})
        .Operation("Hide", &Probe::Hide)
        .Operation("Add", &Probe::Add);
  }
  // Takes an object argument, so a binding can pass one by path, relative to the object that holds
  // the binding.
  void Hide(GameObject* obj) { obj->SetActive(false); }
  // Adds instead of setting, so a test can tell from the count that the press ran once, with its
  // argument.
  void Add(int n) { count += n; }

  // The defaults of the plain fields differ from the values the building test loads, so a field
  // the loader skipped would show up there.
  int count = 0;
  float speed = 0;
  bool on = false;
  std::string label;
  glm::vec3 offset{0.0f};
  std::vector<int> minutes;
  // Written in the data as a path. This one accepts an object as it is, while the next also needs
  // the object to have a Text and yields that component.
  tw::Ref<GameObject> target;
  tw::Ref<tw::Text> counter;
  // The default lies within the declared range, as do the ones of size below.
  float mass = 1;
  glm::vec3 size{1.0f};
};

// Gives each test its own engine, so objects staged or committed by one test are not seen by the
// next.
class SceneLoaderTest : public ::testing::Test {
 protected:
  // Runs before each test, so the same names are registered many times in one process, and doing
  // so again has to be harmless.
  void SetUp() override {
    tw::RegisterPlatformTypes();
    tw::TypeRegistry::Global().Register<Probe>("Probe");
  }
  // The text must be valid JSON, since json::parse throws on anything else; malformed files are
  // tested through ReadJsonFile instead. The name "test.json" is only a label that errors start
  // with, no such file is opened. Nothing can be found by path until the caller commits.
  tw::LoadResult Stage(const std::string& text) {
    return tw::StageScene(engine, json::parse(text), "test.json", TILTWING_TEST_DATA "/templates");
  }
  tw::EngineHost engine;
};

// Logic comes first and points at objects under Canvas that are listed after it, so references can
// only be resolved once the whole scene has been read.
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
  // The message is evaluated only when the check fails, so indexing the errors is no problem for a
  // scene that loaded without any.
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
  // The reference must lead to the very object in the scene, not to a copy with the same name.
  EXPECT_EQ(probe->target.get(), engine.Find("Canvas/Dialog"));
  EXPECT_EQ(probe->counter->text, "0 / 7");
  EXPECT_FALSE(engine.Find("Canvas/Dialog")->ActiveSelf());
  EXPECT_EQ(engine.Find("Canvas/Dialog")->Tag(), "dialog");

  GameObject* ok = engine.Find("Canvas/Dialog/Ok");
  // The dialog was loaded inactive. It is switched on first, or the last check, that Release hides
  // it, would hold even if Release did nothing.
  engine.Find("Canvas/Dialog")->SetActive(true);
  ok->GetComponent<tw::Button>()->Press();
  // 3 from the data plus the 2 the press binding passes to Add.
  EXPECT_EQ(probe->count, 5);
  ok->GetComponent<tw::Button>()->Release();
  // The argument ".." is resolved from Ok, which holds the binding, and so names its parent, the
  // Dialog.
  EXPECT_FALSE(engine.Find("Canvas/Dialog")->ActiveSelf());
}

// One row of the table below. The first text also becomes the name of the test, so it must stay
// unique after its punctuation has been replaced.
struct BadCase {
  const char* what;
  const char* scene;
  const char* error;  // a part of the one error reported
};

// Joins the fixture with the parameter interface, because TestWithParam would bring in a second
// copy of the Test base class.
class BadSceneData : public SceneLoaderTest, public ::testing::WithParamInterface<BadCase> {};

// Only the first error is compared, so a scene in the table should hold a single mistake, or the
// error that comes first has to be the one meant.
TEST_P(BadSceneData, IsRefusedWithAnErrorNamingFileObjectAndField) {
  LogCapture quiet;
  auto result = Stage(GetParam().scene);
  EXPECT_FALSE(result.ok);
  ASSERT_FALSE(result.errors.empty());
  EXPECT_NE(result.errors[0].find(GetParam().error), std::string::npos) << result.errors[0];
  // rfind with position 0 can match only at the very start, so this asks whether the error begins
  // with the file's name.
  EXPECT_EQ(result.errors[0].rfind("test.json: ", 0), 0u) << result.errors[0];
  // A refusal is all or nothing: objects read before the mistake must not stay staged, nor reach
  // the engine's roots.
  EXPECT_TRUE(engine.Staged().empty());
  EXPECT_EQ(engine.RootCount(), 0u);
}

// Joins neighbouring string literals at compile time, so the argument has to be a literal. A raw
// string is a single token, which is why the commas within the JSON do not split the macro's
// argument.
#define SCENE(objects) "{\"objects\": [" objects "]}"
#define LIST10 "[[[[[[[[[["
#define END10 "]]]]]]]]]]"
#define LIST100 LIST10 LIST10 LIST10 LIST10 LIST10 LIST10 LIST10 LIST10 LIST10 LIST10
#define END100 END10 END10 END10 END10 END10 END10 END10 END10 END10 END10
// Three hundred lists inside each other, closed again by as many brackets: 10 in LIST10, ten times
// that in LIST100, and three of those here. That is past the limit of 256 levels, and the text is
// still balanced, so it parses and the depth alone is at fault.
#define DEEP_LIST LIST100 LIST100 LIST100 END100 END100 END100
// Numbers in the rows sit just past a limit where that matters. 4294967296 is 2 to the 32nd, which
// would wrap to 0 if it were cut down to 32 bits, and 1e39 is beyond the largest float, about
// 3.4e38, though a double holds it. An error text here may be just a part of the message, but it
// has to match letter for letter.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSceneData,
    ::testing::Values(
        BadCase{"not a scene", R"([1, 2])", "a scene is an object with a list \"objects\""},
        BadCase{"object without a name", SCENE(R"({"tag": "x"})"), "needs a \"name\""},
        BadCase{"name with a slash", SCENE(R"({"name": "a/b"})"), "a/b: an object name"},
        BadCase{"unknown key", SCENE(R"({"name": "A", "colour": 1})"), "A: colour: unknown key"},
        BadCase{"buildOnlyChild not a progress value's name",
                SCENE(R"({"name": "A", "buildOnlyChild": 2, "children": [{"name": "B"}]})"),
                "A: buildOnlyChild: expected a progress value's name, got number 2"},
        BadCase{"an unbuilt child without a name of its own",
                SCENE(R"({"name": "A", "buildOnlyChild": "levelno",
                          "children": [{"name": "B"}, {"template": "dialog"}]})"),
                "A/child 1: a child of an object with \"buildOnlyChild\" needs a \"name\""},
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
        BadCase{"enabled that is not true or false",
                SCENE(R"({"name": "A", "components": [{"type": "Probe", "enabled": 0}]})"),
                "A: Probe.enabled: expected true or false"},
        BadCase{"enabled on a component that is not a behaviour",
                SCENE(R"({"name": "A", "components": [{"type": "Text", "enabled": false}]})"),
                "A: Text cannot be switched off"},
        BadCase{"unknown template", SCENE(R"({"template": "nope", "name": "A"})"),
                "A[nope]: template \"nope\": "},
        // A template name stays inside the templates folder, whatever the data says.
        BadCase{"template reached through ..",
                SCENE(R"({"template": "../templates/dialog", "name": "D"})"),
                "D[../templates/dialog]: template \"../templates/dialog\": not a name inside"},
        BadCase{"template at an absolute path",
                SCENE(R"({"template": "/etc/passwd", "name": "D"})"),
                "template \"/etc/passwd\": not a name inside"},
        BadCase{"template name with a backslash",
                SCENE(R"({"template": "..\\dialog", "name": "D"})"),
                "template \"..\\\\dialog\": not a name inside"},
        BadCase{"template name with a NUL", SCENE(R"({"template": "dialog\u0000x", "name": "D"})"),
                "template \"dialog\\u0000x\": not a name inside"},
        BadCase{"template set on a missing child",
                SCENE(R"({"template": "dialog", "name": "D", "set": {"Nope": {"Text": {}}}})"),
                "template \"dialog\" has no object \"Nope\""},
        BadCase{"float past a float's range",
                SCENE(R"({"name": "A", "components": [{"type": "Probe", "speed": 1e39}]})"),
                "A: Probe.speed: value 1e+39 is out of range for a float"},
        BadCase{"vector entry past a float's range",
                SCENE(R"({"name": "A", "position": [0, -1e300, 0]})"),
                "A: position: entry 1: value -1e+300 is out of range for a float"},
        BadCase{"wrong-length list",
                SCENE(R"({"name": "A", "components": [{"type": "Probe", "offset": [1, 2]}]})"),
                "Probe.offset: expected a list of 3 numbers, got a list of 2 numbers"},
        BadCase{"list of texts for a vector", SCENE(R"({"name": "A", "scale": ["1", 2, 3]})"),
                "A: scale: entry 0: expected a number, got text \"1\""},
        BadCase{"number out of the field's range",
                SCENE(R"({"name": "A", "components": [{"type": "Probe", "mass": 1e30}]})"),
                "A: Probe.mass: expected a number from 0.001 to 1e+06, got 1e+30"},
        BadCase{"vector out of the field's range",
                SCENE(R"({"name": "A", "components": [{"type": "Probe", "size": [1, 0, 1]}]})"),
                "A: Probe.size: expected numbers from 0.001 to 100000, got 0"},
        BadCase{"object without a name among its siblings",
                SCENE(R"({"name": "A", "children": [{"name": "B"}, {"tag": "x"}]})"),
                "A/child 1: every object needs a \"name\" text, got none"},
        BadCase{"values nested too deep", SCENE(R"({"name": "A", "components": [{"type": "Text",
                  "text": )" DEEP_LIST R"(}]})"),
                "A: data nested deeper than 256 levels"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in the name of a parameterized
      // test, so "name with a slash" becomes "name_with_a_slash".
      std::string name = info.param.what;
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      // The result must differ from row to row, as two tests of one suite cannot share a name.
      return name;
    });

// "enabled" is read for a behaviour beside its declared fields: Probe declares no field of that
// name. Enabled is the switch itself, IsRunning whether the behaviour is at work, and both are off
// after the commit.
TEST_F(SceneLoaderTest, ABehaviourSwitchedOffInTheDataStaysOffUntilEnabled) {
  auto result = Stage(R"({"objects": [{"name": "A", "components": [
    {"type": "Probe", "enabled": false}]}]})");
  ASSERT_TRUE(result.ok) << result.errors[0];
  engine.CommitStaged();
  Probe* probe = engine.Find("A")->GetComponent<Probe>();
  EXPECT_FALSE(probe->Enabled());
  EXPECT_FALSE(probe->IsRunning());
  probe->SetEnabled(true);
  EXPECT_TRUE(probe->IsRunning());
}

// The instance's own keys (name, active, children) apply to the template's root, while "set" goes
// by path to objects inside it, then by component type to a field.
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
  // Body is not mentioned in "set", so it keeps the template's text; an override must not disturb
  // its neighbours.
  EXPECT_EQ(engine.Find("Pause/Body")->GetComponent<tw::Text>()->text, "template body");
  // Children given by the instance come after those of the template, so Extra is the last one.
  EXPECT_EQ(pause->Child(pause->ChildCount() - 1)->Name(), "Extra");
}

// Only the child the progress value names is built (the first when it names none); the others
// stand in as inactive, empty objects of their names, their templates never read (a missing one
// is no error).
TEST_F(SceneLoaderTest, BuildOnlyChildBuildsTheChildTheProgressValueNames) {
  const char* scene = R"({"objects": [{"name": "Levels", "buildOnlyChild": "levelno", "children": [
    {"name": "One", "template": "dialog"},
    {"name": "Two", "template": "dialog", "active": true},
    {"name": "Three", "template": "no_such_template"}]}]})";
  const char* const names[] = {"One", "Two", "Three"};
  // Pairs of the stored value and the index of the child expected from it. Values count from 1, so
  // 2 builds index 1, which is Two. Neither 0 nor 4 names one of the three children, and both fall
  // back to index 0.
  for (const auto& [levelno, built] : {std::pair{2, 1}, {1, 0}, {0, 0}, {4, 0}}) {
    SCOPED_TRACE(levelno);
    // A new host each round, since the choice is made while staging: the progress value has to be
    // stored before StageScene is called, and objects of an earlier round would get in the way.
    tw::EngineHost host;
    host.GetPrefs().SetInt("levelno", levelno);
    auto result =
        tw::StageScene(host, json::parse(scene), "test.json", TILTWING_TEST_DATA "/templates");
    ASSERT_TRUE(result.ok) << result.errors[0];
    host.CommitStaged();
    GameObject* levels = host.Find("Levels");
    ASSERT_EQ(levels->ChildCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      const GameObject& child = *levels->Child(i);
      EXPECT_EQ(child.Name(), names[i]);
      EXPECT_EQ(child.ChildCount() > 0, i == static_cast<size_t>(built)) << child.Name();
      if (i != static_cast<size_t>(built)) {
        EXPECT_FALSE(child.ActiveSelf()) << child.Name();
      }
    }
  }
}

// The path in "set" crosses from panel into the dialog template that panel uses, so the override
// must be carried on to the inner instance.
TEST_F(SceneLoaderTest, SetReachesIntoTemplatesUsedByTheTemplate) {
  auto result = Stage(R"({"objects": [
    {"template": "panel", "name": "Hud", "set": {"Dialog/Title": {"Text": {"text": "Deep"}}}}]})");
  ASSERT_TRUE(result.ok) << result.errors[0];
  engine.CommitStaged();
  EXPECT_EQ(engine.Find("Hud/Dialog/Title")->GetComponent<tw::Text>()->text, "Deep");
}

// Errors name the file that holds the bad value (the template's own, or the scene that set it)
// and the path with each template instance marked by its template.
TEST_F(SceneLoaderTest, ErrorsInsideTemplatesNameTheFileThatHoldsTheValue) {
  LogCapture quiet;
  // The same folder Stage passes on, with a slash at the end, because errors from within a
  // template start with the template's full path.
  const std::string templates = TILTWING_TEST_DATA "/templates/";
  struct Case {
    const char* objects;
    std::string error;
  };
  // These errors are compared whole, unlike those of the table above. In the second row the
  // instance gives no name, so the path starts with Box, the name from the template itself. In the
  // fourth, two templates are nested and each is marked on its own step of the path:
  // P[panel]/Dialog[dialog]/Title.
  const Case cases[] = {
      {R"({"name": "Canvas", "children": [{"template": "bad_text", "name": "Hud"}]})",
       templates + "bad_text.json: Canvas/Hud[bad_text]/Label: Text.size: expected a number, got "
                   "text \"big\""},
      {R"({"template": "bad_text"})",
       templates + "bad_text.json: Box[bad_text]/Label: Text.size: expected a number, got text "
                   "\"big\""},
      {R"({"template": "dialog", "name": "D", "set": {"Title": {"Text": {"size": [1, 2]}}}})",
       "test.json: D[dialog]/Title: Text.size: expected a number, got a list of 2 numbers"},
      {R"({"template": "panel", "name": "P", "set": {"Dialog/Title": {"Text": {"text": 3}}}})",
       "test.json: P[panel]/Dialog[dialog]/Title: Text.text: expected a text, got number 3"},
      {R"({"template": "dialog", "name": "D", "position": [1, 2]})",
       "test.json: D[dialog]: position: expected a list of 3 numbers, got a list of 2 numbers"},
      {R"({"template": "loop", "name": "L"})",
       templates +
           "loop.json: Again[loop]: templates nest too deep (a template that uses itself?)"},
  };
  for (const Case& c : cases) {
    auto result = Stage(std::string(R"({"objects": [)") + c.objects + "]}");
    ASSERT_FALSE(result.ok) << c.objects;
    EXPECT_EQ(result.errors[0], c.error);
  }
}

// Data that would exhaust the stack or the memory: refused with the file and object, quickly.
class HugeSceneData : public SceneLoaderTest {
 protected:
  // The stream is a temporary, destroyed at the end of its statement, so the text is flushed and
  // the file closed before the path is returned. Writing a name again replaces the old content.
  std::string Write(const std::string& name, const std::string& text) {
    std::string file = dir + "/" + name;
    std::ofstream(file) << text;
    return file;
  }
  // Wraps the inner text in the given number of objects, each the only child of the one around it.
  // Nested(2, X) gives N holding N holding X. One level of objects costs two levels of JSON, the
  // object and its "children" list, which matters for the limits tested below.
  static std::string Nested(int levels, const std::string& inner) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
    text += inner;
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
  }
  // The scene's folder serves as the template folder too, so a file made by Write can be used as a
  // template by its name without ".json".
  tw::LoadResult StageFile(const std::string& file) {
    return tw::StageSceneFile(engine, file, dir);
  }
  LogCapture quiet;
  // Taking the parent path drops the slash a temp folder's name may end with. Otherwise the joined
  // paths would have two slashes and differ from those in the expected errors.
  std::string dir = std::filesystem::path(::testing::TempDir()).lexically_normal().parent_path();
};

// Two depths are limited separately, JSON levels within a file and objects in the built tree, and
// the third case is made to reach only the second.
TEST_F(HugeSceneData, DeepNestingIsRefusedWithFileAndObject) {
  const std::string lists = Write(
      "deep_lists.json", R"({"objects": [{"name": "A", "components": [{"type": "Text", "text": )" +
                             std::string(131000, '[') + std::string(131000, ']') + "}]}]}");
  auto result = StageFile(lists);
  ASSERT_FALSE(result.ok);
  EXPECT_EQ(result.errors[0], lists + ": A: data nested deeper than 256 levels");

  // 9200 objects make 18400 levels of JSON. The path in the error is long, so only its beginning
  // and the reason are checked.
  const std::string children =
      Write("deep_children.json", R"({"objects": [)" + Nested(9200, R"({"name": "Leaf"})") + "]}");
  result = StageFile(children);
  ASSERT_FALSE(result.ok);
  EXPECT_EQ(result.errors[0].rfind(children + ": N/N/N/", 0), 0u) << result.errors[0];
  EXPECT_NE(result.errors[0].find(": data nested deeper than 256 levels"), std::string::npos);

  // Each file is shallow enough; the objects the templates make are not.
  Write("deep_a.json", Nested(1, Nested(110, R"({"template": "deep_b"})")));
  // deep_a has 111 levels of objects, so about 223 of JSON, and deep_b 110 and a leaf, about 221:
  // both stay under 256. Put together they are 222 objects deep, past the limit of 200. The limit
  // is crossed within deep_b, which is why the error names that file.
  Write("deep_b.json", Nested(110, R"({"name": "Leaf"})"));
  result = StageFile(Write("deep_scene.json", R"({"objects": [{"template": "deep_a"}]})"));
  ASSERT_FALSE(result.ok);
  EXPECT_EQ(result.errors[0].rfind(dir + "/deep_b.json: N[deep_a]/N/", 0), 0u) << result.errors[0];
  EXPECT_NE(result.errors[0].find(": objects nested deeper than 200"), std::string::npos);
}

// The number is valid JSON but too large for a double, so it is the reading of the file that
// fails, before any field is looked at.
TEST_F(HugeSceneData, ANumberPastADoubleIsAnErrorOfItsFile) {
  const std::string file = Write("overflow.json", R"({"name": "A", "position": [0, 1e850, 0]})");
  nlohmann::json out;
  std::string error;
  EXPECT_FALSE(tw::ReadJsonFile(file, out, error));
  // Column 31 is where 1e850 begins, counting from 1.
  EXPECT_EQ(error, file + ": number overflow at line 1, column 31: 1e850 is past a number's range");
  // The same fault reached through a template: the scene fails as well, and its error still names
  // the file with the number.
  auto result =
      StageFile(Write("uses_overflow.json", R"({"objects": [{"template": "overflow"}]})"));
  ASSERT_FALSE(result.ok);
  EXPECT_NE(result.errors[0].find(file + ": number overflow"), std::string::npos)
      << result.errors[0];
}

// The tree is only nine objects deep, far from the depth limit, so it is the count that has to
// stop it. Level by level it grows 1, 10, 100 and so on, and the first six levels already make
// 111111 objects.
TEST_F(HugeSceneData, TemplatesThatMultiplyStopAtTheSceneObjectLimit) {
  // Eight templates, each holding ten of the next: 10^8 objects if nothing stopped it.
  for (int level = 0; level < 8; ++level) {
    // Each file refers to the next by number, grow0 to grow1 and on, until grow7, which ends the
    // chain with plain leaves.
    const std::string child = level == 7
                                  ? R"({"name": "Leaf"})"
                                  : R"({"template": "grow)" + std::to_string(level + 1) + R"("})";
    std::string children = child;
    // Starts at 1 because the first child is already in the text: nine more make ten, with a comma
    // before each.
    for (int i = 1; i < 10; ++i) children += ", " + child;
    Write("grow" + std::to_string(level) + ".json",
          R"({"name": "G)" + std::to_string(level) + R"(", "children": [)" + children + "]}");
  }
  auto result = StageFile(Write("grow_scene.json", R"({"objects": [{"template": "grow0"}]})"));
  ASSERT_FALSE(result.ok);
  EXPECT_NE(result.errors[0].find("the scene holds more than 100000 objects"), std::string::npos)
      << result.errors[0];
  // Objects built before the limit was reached must be gone as well.
  EXPECT_TRUE(engine.Staged().empty());
}

// The parser keeps only the last of two equal keys: a dialog's two "." blocks lost its default
// button so. Such a file is refused, naming the key and the object.
TEST_F(HugeSceneData, AKeyWrittenTwiceInOneObjectIsAnErrorOfItsFile) {
  // The repeated key is inside "set", which has no name, so the error goes by the nearest named
  // object around it, Pause.
  const std::string file = Write("twice.json", R"({"name": "Pause", "set": {
      ".": {"Dialog": {"defaultButton": "./Resume"}}, ".": {"UiRect": {"size": [720, 470]}}}})");
  nlohmann::json out;
  std::string error;
  EXPECT_FALSE(tw::ReadJsonFile(file, out, error));
  EXPECT_EQ(error, file +
                       ": Pause: the key \".\" is written twice in one object, and only the "
                       "last would count");
  // No object here has a name, so the error has to describe the place in words.
  const std::string top = Write("twice_top.json", R"({"objects": [], "objects": []})");
  EXPECT_FALSE(tw::ReadJsonFile(top, out, error));
  EXPECT_EQ(error, top +
                       ": the outermost object: the key \"objects\" is written twice in one "
                       "object, and only the last would count");
  // The key "k" appears twice, but in two different objects, which is allowed: keys are compared
  // within one object only.
  EXPECT_TRUE(
      tw::ReadJsonFile(Write("once.json", R"({"a": {"k": 1}, "b": {"k": 2}})"), out, error));
}

// Two different failures of the same call: a file that opens but does not parse, and one that
// cannot be opened at all.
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

TEST(BuildList, BadEntriesAreRefusedNamingTheEntry) {
  // Declared outside the loop and emptied in each round, so that the count of one line applies to
  // a single case.
  LogCapture log;
  // A folder of its own, since the list is looked up under the fixed name build.json.
  const std::string dir =
      std::filesystem::path(::testing::TempDir()).lexically_normal().parent_path() / "build_list";
  std::filesystem::create_directories(dir);
  struct Case {
    const char* text;
    const char* error;  // part of the one line logged
  };
  const Case cases[] = {
      {R"([])", "build.json: expected {\"scenes\""},
      {R"({"scenes": [{"name": "A", "file": "a.json"}, {"name": "B"}]})", "/scenes/1"},
      {R"({"scenes": [{"name": 3, "file": "a.json"}]})", "(/scenes/0/name) type must be string"},
  };
  // Each case overwrites the same file, then reads it with a new engine so that no earlier list is
  // left over.
  for (const Case& c : cases) {
    std::ofstream(dir + "/build.json") << c.text;
    tw::EngineHost engine;
    log.lines.clear();
    // A bad entry refuses the whole list: in the second case the first entry is fine, and loading
    // still fails.
    EXPECT_FALSE(engine.Scenes().LoadBuildList(dir)) << c.text;
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(c.error), std::string::npos) << log.lines[0];
  }
  // A list in the right form loads from the same folder, so the refusals above were due to the
  // content.
  std::ofstream(dir + "/build.json") << R"({"scenes": [{"name": "A", "file": "a.json"}]})";
  tw::EngineHost engine;
  ASSERT_TRUE(engine.Scenes().LoadBuildList(dir));
  EXPECT_EQ(engine.Scenes().BuildList()[0].file, "a.json");
}

// Makes the object it sits on outlive scene changes.
class Keeper : public tw::Behaviour {
 public:
  // It has no fields or operations, so there is nothing to tell the loader beyond the registered
  // name.
  static void Declare(tw::TypeBuilder<Keeper>&) {}
  // Asks for survival as soon as it is created, so the object is marked before a later scene can
  // replace it.
  void OnCreate() override { GetEngine().DontDestroyOnLoad(Object()); }
};

// "First" holds a survivor named Manager; "Second" and "Broken" come after it.
class SceneManagerTest : public ::testing::Test {
 protected:
  // Keeper has to be registered before the first scene is loaded. The order of the list gives the
  // build indices: First is 0, Second 1 and Broken 2. If LoadNow fails here, GoogleTest skips the
  // body of the test.
  void SetUp() override {
    tw::RegisterPlatformTypes();
    tw::TypeRegistry::Global().Register<Keeper>("Keeper");
    engine.Scenes().SetBuildList(
        {{"First", "first.json"}, {"Second", "second.json"}, {"Broken", "broken.json"}},
        TILTWING_TEST_DATA "/scenes");
    ASSERT_TRUE(engine.Scenes().LoadNow(engine, 0));
  }
  // Comes before the engine, so it is constructed first and destroyed last, and is there for
  // whatever the engine logs in between.
  LogCapture log;
  tw::EngineHost engine;
};

TEST_F(SceneManagerTest, LoadsAtTheEndOfTheFrameAndKeepsSurvivors) {
  EXPECT_EQ(engine.Scenes().ActiveName(), "First");
  ASSERT_NE(engine.Find("Manager"), nullptr);

  // Returning true means only that the scene is known and the load is requested; the swap itself
  // waits for Frame.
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
  // Clears the object X that was staged just to see whether its reference resolves. The second
  // attempt needs no such call, as a refused scene leaves nothing staged.
  engine.DiscardStaged();
  result = tw::StageScene(engine, json::parse(R"({"objects": [{"name": "X", "components": [
      {"type": "Button", "press": [{"target": "SecondOnly", "component": "GameObject",
                                    "op": "SetActive", "arg": {"bool": true}}]}]}]})"),
                          "replaced.json", "");
  // SecondOnly does exist at this moment, but it would be gone once the new scene took over, so a
  // binding to it would dangle.
  EXPECT_FALSE(result.ok);

  // Unknown names and indices are refused at once and leave no request behind, so the next frame
  // keeps Second. Index 7 is past the three entries of the list.
  EXPECT_FALSE(engine.Scenes().LoadScene("Nowhere"));
  EXPECT_FALSE(engine.Scenes().LoadScene(7));
  EXPECT_TRUE(log.Contains("no scene named \"Nowhere\""));
  EXPECT_TRUE(log.Contains("no scene at build index 7"));
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.Scenes().ActiveName(), "Second");

  // Time is stopped here, as in a paused game, and the load must go through all the same. The
  // index, 1 less 1, leads back to First.
  engine.GetTime().timeScale = 0.0;
  engine.Scenes().LoadScene(engine.Scenes().ActiveIndex() - 1);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.Scenes().ActiveName(), "First");
  EXPECT_EQ(engine.GetTime().timeScale, 0.0);  // the time scale survives loads
}

// The request is accepted, because Broken is in the build list; its data fails only when the frame
// ends. The new scene is staged before the old one is given up, so FirstOnly is still there.
TEST_F(SceneManagerTest, SceneWithBadDataLeavesTheCurrentSceneInPlace) {
  engine.Scenes().LoadScene("Broken");
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.Scenes().ActiveName(), "First");
  EXPECT_NE(engine.Find("FirstOnly"), nullptr);
  EXPECT_TRUE(log.Contains("scene \"Broken\" was not loaded"));
}

}  // namespace
