#include "platform/core/scene_loader.h"

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include "platform/core/engine_host.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"

namespace tw {

using nlohmann::json;

namespace {

// Whether a value is nested deeper than `limit`, walked without recursion (the data is not
// trusted yet) and without naming anything: the common case, every scene and template at load.
bool AnyTooDeep(const json& root, int limit) {
  // The root counts as level 1 and only objects and lists count as levels: with a limit of 2,
  // [[1]] passes and [[[1]]] does not.
  std::vector<std::pair<const json*, int>> stack{{&root, 1}};
  while (!stack.empty()) {
    const auto [value, depth] = stack.back();
    stack.pop_back();
    if (!value->is_structured()) continue;
    if (depth > limit) return true;
    for (const json& child : *value) stack.emplace_back(&child, depth + 1);
  }
  return false;
}

// The names of the objects around the first value nested deeper than `limit`, or "" when none
// is. Walked without recursion: the data is not trusted yet.
bool FindTooDeep(const json& root, int limit, std::string& where) {
  // The cheap walk comes first, so path strings are put together only for data that is going to be
  // refused.
  if (!AnyTooDeep(root, limit)) return false;
  struct Open {
    const json* value;
    int depth;
    std::string path;
  };
  std::vector<Open> stack{{&root, 1, ""}};
  while (!stack.empty()) {
    Open open = std::move(stack.back());
    stack.pop_back();
    if (!open.value->is_structured()) continue;
    if (open.depth > limit) {
      where = open.path;
      return true;
    }
    std::string path = open.path;
    if (open.value->is_object()) {
      auto name = open.value->find("name");
      // Only objects with a text name add to the path; the lists between them add nothing. A value
      // too deep inside Panel, itself inside Canvas, is reported at "Canvas/Panel".
      if (name != open.value->end() && name->is_string())
        path += (path.empty() ? "" : "/") + name->get<std::string>();
    }
    for (const json& child : *open.value) stack.push_back({&child, open.depth + 1, path});
  }
  return false;
}

// Finds a key written twice in one object while the file is parsed: the parser keeps only the
// last, so the first would be lost without a word (two "." blocks of a template's "set").
class DuplicateKeys {
 public:
  bool operator()(int, json::parse_event_t event, json& parsed) {
    if (!found_.empty()) return true;
    switch (event) {
      case json::parse_event_t::object_start:
        open_.emplace_back();
        break;
      case json::parse_event_t::object_end:
        if (!open_.empty()) open_.pop_back();
        break;
      case json::parse_event_t::key:
        if (!open_.empty()) Key(open_.back(), parsed.get<std::string>());
        break;
      case json::parse_event_t::value:
        if (!open_.empty() && open_.back().last == "name" && parsed.is_string())
          open_.back().name = parsed.get<std::string>();
        break;
      default:
        break;
    }
    return true;
  }
  // "" when every key is written once, else which one, and in which object.
  const std::string& Found() const { return found_; }

 private:
  struct Object {
    std::vector<std::string> keys;
    std::string last, name;
  };
  void Key(Object& object, std::string key) {
    if (std::find(object.keys.begin(), object.keys.end(), key) != object.keys.end())
      found_ = Where() + ": the key " + JsonText(key) +  // escaped: it may hold a line break
               " is written twice in one object, and only the last would count";
    object.last = key;
    object.keys.push_back(std::move(key));
  }
  // The names of the objects around the key ("Canvas/PauseDialog"), as far as they are known.
  std::string Where() const {
    std::string path;
    for (const Object& o : open_)
      if (!o.name.empty()) path += (path.empty() ? "" : "/") + o.name;
    return path.empty() ? "the outermost object" : path;
  }
  std::vector<Object> open_;
  std::string found_;
};

// The parser says which number is past a double's range ("number overflow parsing '1e850'") but
// not where: its first place in the text is, as a syntax error's is.
std::string NumberOverflow(const std::string& text, const std::string& what) {
  const size_t open = what.find('\'');
  const size_t close = what.rfind('\'');
  const std::string number =
      open == std::string::npos || close <= open ? "" : what.substr(open + 1, close - open - 1);
  const size_t at = number.empty() ? std::string::npos : text.find(number);
  if (at == std::string::npos) return "number overflow: " + number + " is past a number's range";
  const size_t lineStart = text.rfind('\n', at);
  const long line = std::count(text.begin(), text.begin() + static_cast<long>(at), '\n') + 1;
  const size_t column = at - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
  return "number overflow at line " + std::to_string(line) + ", column " + std::to_string(column) +
         ": " + number + " is past a number's range";
}

}  // namespace

bool ReadJsonFile(const std::string& file, json& out, std::string& error) {
  std::string text;
  if (!ReadTextFile(file, text)) {
    error = file + ": cannot open the file";
    return false;
  }
  DuplicateKeys duplicates;
  try {
    out = json::parse(text, std::ref(duplicates));
  } catch (const json::exception& e) {  // a syntax error, or a number past a double (1e850)
    std::string what = e.what();
    size_t at = what.find("] ");
    error = file + ": " + (at == std::string::npos ? what : what.substr(at + 2));
    if (e.id == 406) error = file + ": " + NumberOverflow(text, what);
    return false;
  }
  if (!duplicates.Found().empty()) {
    out = nullptr;
    error = file + ": " + duplicates.Found();
    return false;
  }
  std::string where;
  if (FindTooDeep(out, kMaxJsonDepth, where)) {
    out = nullptr;
    error = file + ": " + (where.empty() ? "" : where + ": ") + "data nested deeper than " +
            std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  return true;
}

namespace {

constexpr int kMaxTemplateDepth = 16;

// A template's name is its path under the templates folder, and must not lead out of it.
bool IsNameInsideFolder(const std::string& name) {
  if (name.starts_with('/') || name.find('\\') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return false;
  std::istringstream parts(name);
  for (std::string part; std::getline(parts, part, '/');)
    if (part == "..") return false;
  return true;
}

// The largest size_t, which no index into a list can equal.
constexpr size_t kEveryChild = static_cast<size_t>(-1);

// A value of the scene data and the file it was written in.
struct Sourced {
  // The file travels with each value because one object can mix keys from the scene and from
  // several templates, and an error has to name the file that holds the faulty value. Neither
  // pointer is owned.
  const json* value;
  const std::string* file;
};

struct ComponentData {
  std::string type;
  const std::string* file;  // where the component entry was written
  std::vector<std::pair<std::string, Sourced>> fields;
};

// A scene object once its templates are applied. Values point into the parsed files, which
// outlive the load; nothing of the data is copied.
struct ObjectData {
  std::string label;  // in error paths: the name, "Name[template]" for a template's instance
  std::string templateName;
  std::string unnamed;                                // the label while it has no name: "child 3"
  const std::string* file;                            // where the entry was written
  std::vector<std::pair<std::string, Sourced>> keys;  // name, tag, position, ... as written
  std::vector<ComponentData> components;
  std::vector<ObjectData> children;

  const Sourced* Key(const std::string& key) const {
    for (const auto& [k, v] : keys)
      if (k == key) return &v;
    return nullptr;
  }
  // Replaces the value in place, so a key occurs once and the latest writer wins. This is how an
  // instance overrides its template's name or position.
  void SetKey(const std::string& key, Sourced value) {
    for (auto& [k, v] : keys)
      if (k == key) {
        v = value;
        return;
      }
    keys.emplace_back(key, value);
  }
  std::string Name() const {
    const Sourced* name = Key("name");
    return name && name->value->is_string() ? name->value->get<std::string>() : "";
  }
  // Has to run again after the name or the template name changes, since the label is stored. An
  // instance named "Exit" of the template "door" becomes "Exit[door]"; while it has no name it is
  // "[door]".
  void Relabel() {
    std::string name = Name();
    if (!templateName.empty())
      label = name + "[" + templateName + "]";
    else
      label = name.empty() ? unnamed : name;
  }
};

std::string Join(const std::string& path, const std::string& label) {
  return path.empty() ? label : path + "/" + label;
}

class Loader : public LoadContext {
 public:
  Loader(EngineHost& engine, std::string source, std::string templatesDir)
      : engine_(engine), source_(std::move(source)), templatesDir_(std::move(templatesDir)) {}

  LoadResult Run(const json& scene) {
    // Catches what the explicit type checks do not cover, so that odd data becomes an ordinary
    // load error and the staged objects are still discarded below.
    try {
      RunUnguarded(scene);
    } catch (const json::exception& e) {
      Error(source_, "", std::string("malformed scene data: ") + e.what());
    }
    LoadResult result;
    // Read before the list is moved out on the next line.
    result.ok = errors_.empty();
    result.errors = std::move(errors_);
    if (!result.ok) engine_.DiscardStaged();
    return result;
  }

  GameObject* Resolve(const std::string& path) override {
    // Relative paths start at the object whose component is being filled in, which SetFields sets
    // before each read.
    if (path == "." || path == ".." || path.starts_with("./") || path.starts_with("../"))
      return self_->Find(path);
    // "Canvas/Panel/Counter" splits into the root "Canvas" and the rest "Panel/Counter"; a path
    // without a slash is a root alone. If several staged roots share the name, the search goes on
    // until one of them holds the rest.
    size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    for (const auto& root : engine_.Staged())
      if (root->Name() == rootName)
        if (GameObject* found = rest.empty() ? root.get() : root->Find(rest)) return found;
    // Objects that survive the load, like the ad manager; never the scene being replaced.
    GameObject* found = engine_.Find(path);
    // Whether an object survives is asked of its root, so the climb goes to the top first.
    GameObject* root = found;
    while (root && root->Parent()) root = root->Parent();
    return root && engine_.SurvivesLoads(*root) ? found : nullptr;
  }
  GameObject& Self() override { return *self_; }

 private:
  // `data` points into roots_, and `objectPath` is the path of labels used in error messages, not
  // one for finding the object.
  struct PendingFields {
    Component* component;
    const ComponentData* data;
    std::string objectPath;
  };

  void RunUnguarded(const json& scene) {
    // Checked here as well as in ReadJsonFile, because StageScene can be handed JSON that did not
    // come through that function. Expand and Build recurse into the data, so the check has to come
    // before them.
    if (std::string where; FindTooDeep(scene, kMaxJsonDepth, where)) {
      Error(source_, where, "data nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
      return;
    }
    auto objects = scene.is_object() ? scene.find("objects") : scene.end();
    if (!scene.is_object() || objects == scene.end() || !objects->is_array()) {
      Error(source_, "", "a scene is an object with a list \"objects\"");
      return;
    }
    roots_.reserve(objects->size());
    // Stops at the first error: Expand gives up on the whole tree as soon as one entry fails.
    // Build and SetFields carry on instead, so one load can report many errors of those kinds.
    for (size_t i = 0; i < objects->size() && errors_.empty(); ++i) {
      ObjectData root;
      if (Expand((*objects)[i], source_, "", i, 1, 0, root)) roots_.push_back(std::move(root));
    }
    if (!errors_.empty()) return;
    // roots_ is complete by now. Build keeps pointers to its component data, which a later
    // push_back could have moved.
    for (const ObjectData& root : roots_) Build(root, nullptr, "", "");
    if (errors_.empty()) SetFields();
  }

  void Error(const std::string& file, const std::string& objectPath, const std::string& message) {
    errors_.push_back(file + ": " + (objectPath.empty() ? "" : objectPath + ": ") + message);
  }

  // ---- templates: applied to the data before anything is built ----

  // One parse per template file and load, however often the scene uses it.
  const json* Template(const std::string& name, std::string& error, const std::string*& file) {
    // The map keeps its nodes in place as templates are added, which matters because every Sourced
    // from a template points at this entry's data and file name.
    auto [it, added] = templates_.try_emplace(name);
    Cached& cached = it->second;
    if (added) {
      cached.file = templatesDir_ + "/" + name + ".json";
      if (!ReadJsonFile(cached.file, cached.data, cached.error))
        cached.data = nullptr;
      else if (!cached.data.is_object())
        cached.error = cached.file + ": a template holds one object";
    }
    error = cached.error;
    file = &cached.file;
    return error.empty() ? &cached.data : nullptr;
  }

  // `index`: the entry's place among its siblings, which names it in errors until it has a name.
  bool Expand(const json& entry, const std::string& file, const std::string& parentPath,
              size_t index, int depth, int templateDepth, ObjectData& out) {
    // Fills `out` from one entry and everything below it, or adds an error and returns false.
    // `file` is kept by address, so callers pass a string that lives as long as the loader:
    // source_ or a template's cached file name.
    out.unnamed = "child " + std::to_string(index);
    out.file = &file;
    if (!entry.is_object()) {
      Error(file, Join(parentPath, out.unnamed),
            "an object entry must be a JSON object, got " + JsonTypeName(entry));
      return false;
    }
    // Error paths are put together only for an error: most loads report none.
    auto where = [&] {
      auto ownName = entry.find("name");
      return Join(parentPath, ownName != entry.end() && ownName->is_string()
                                  ? ownName->get<std::string>()
                                  : out.unnamed);
    };
    if (depth > kMaxObjectDepth) {
      Error(file, where(), "objects nested deeper than " + std::to_string(kMaxObjectDepth));
      return false;
    }
    // Counts objects after templates are applied, so a small file that uses large templates many
    // times still meets the limit.
    if (++objectCount_ > kMaxSceneObjects) {
      Error(file, where(),
            "the scene holds more than " + std::to_string(kMaxSceneObjects) + " objects");
      return false;
    }
    auto tmpl = entry.find("template");
    if (tmpl != entry.end())
      return ApplyTemplate(entry, *tmpl, file, parentPath, index, depth, templateDepth, out);

    // Keys are not checked here; Build refuses the ones it does not know. A "set" on an entry
    // without a "template" therefore ends as an unknown key.
    for (auto it = entry.begin(); it != entry.end(); ++it)
      if (it.key() != "components" && it.key() != "children")
        out.keys.emplace_back(it.key(), Sourced{&*it, &file});
    out.Relabel();
    const std::string path = Join(parentPath, out.label);
    return AddParts(entry, file, path, depth, templateDepth, out);
  }

  // The entry's "components" and "children", after those `out` already has.
  bool AddParts(const json& entry, const std::string& file, const std::string& path, int depth,
                int templateDepth, ObjectData& out) {
    // Appends and never replaces, so the components and children of an instance follow those of
    // its template.
    if (auto list = entry.find("components"); list != entry.end()) {
      if (!list->is_array()) {
        Error(file, path, "\"components\" must be a list, got " + JsonTypeName(*list));
        return false;
      }
      for (const json& c : *list) {
        auto type = c.is_object() ? c.find("type") : c.end();
        if (!c.is_object() || type == c.end() || !type->is_string()) {
          Error(file, path, "every component needs a \"type\" text, got " + JsonTypeName(c));
          return false;
        }
        ComponentData data{type->get<std::string>(), &file, {}};
        for (auto f = c.begin(); f != c.end(); ++f)
          if (f.key() != "type") data.fields.emplace_back(f.key(), Sourced{&*f, &file});
        out.components.push_back(std::move(data));
      }
    }
    if (auto list = entry.find("children"); list != entry.end()) {
      if (!list->is_array()) {
        Error(file, path, "\"children\" must be a list, got " + JsonTypeName(*list));
        return false;
      }
      size_t built = 0;
      // The choice is made within this entry's list alone; children that a template has already
      // added to `out` are not counted.
      if (!ChildToBuild(out, list->size(), path, built)) return false;
      for (size_t i = 0; i < list->size(); ++i) {
        ObjectData child;
        // The index passed on is the place among all children so far: after a template with two
        // children, the first one the instance adds is "child 2" in errors.
        const bool ok = built == kEveryChild || i == built
                            ? Expand((*list)[i], file, path, out.children.size(), depth + 1,
                                     templateDepth, child)
                            : StandIn((*list)[i], file, path, out.children.size(), child);
        if (!ok) return false;
        out.children.push_back(std::move(child));
      }
    }
    return true;
  }

  // "buildOnlyChild": "levelno" builds, of the entry's children, only the one that progress
  // value names (1 for the first; the first when it names none): a level container's one level
  // played. A scene is loaded again for another level, so the others are never needed. `built`
  // is kEveryChild when the key is absent.
  bool ChildToBuild(const ObjectData& out, size_t count, const std::string& path, size_t& built) {
    built = kEveryChild;
    const Sourced* key = out.Key("buildOnlyChild");
    if (!key) return true;
    if (!key->value->is_string()) {
      Error(*key->file, path,
            "buildOnlyChild: expected a progress value's name, got " + JsonTypeName(*key->value));
      return false;
    }
    // A value that was never written reads as 0 and so selects the first child.
    const int named = engine_.GetPrefs().GetInt(key->value->get<std::string>());
    // With 5 children, a value of 3 gives index 2, while 0, -1 and 6 give index 0. Testing for at
    // least 1 first keeps a negative value from turning into a huge size_t in the cast.
    built = named >= 1 && static_cast<size_t>(named) <= count ? static_cast<size_t>(named - 1) : 0;
    return true;
  }

  // A child left unbuilt: an inactive, empty object of the name the entry gives it, so the
  // container keeps its count and its children's names; its data is not even read.
  bool StandIn(const json& entry, const std::string& file, const std::string& parentPath,
               size_t index, ObjectData& out) {
    // Static because the Sourced made below keeps a pointer to it until the object is built.
    static const json kInactive = false;
    out.unnamed = "child " + std::to_string(index);
    out.file = &file;
    auto name = entry.is_object() ? entry.find("name") : entry.end();
    // The name must be in the entry itself, because a template that could supply it is not opened
    // here.
    if (!entry.is_object() || name == entry.end() || !name->is_string()) {
      Error(file, Join(parentPath, out.unnamed),
            "a child of an object with \"buildOnlyChild\" needs a \"name\" of its own");
      return false;
    }
    out.keys = {{"name", Sourced{&*name, &file}}, {"active", Sourced{&kInactive, &file}}};
    out.Relabel();
    return true;
  }

  bool ApplyTemplate(const json& entry, const json& tmpl, const std::string& file,
                     const std::string& parentPath, size_t index, int depth, int templateDepth,
                     ObjectData& out) {
    if (!tmpl.is_string()) {
      Error(file, Join(parentPath, "child " + std::to_string(index)),
            "\"template\" must be a template name, got " + JsonTypeName(tmpl));
      return false;
    }
    const std::string& name = tmpl.get_ref<const std::string&>();
    const bool inside = IsNameInsideFolder(name);
    // A name that could point anywhere is shown escaped: it may hold a NUL or a line break.
    const std::string shown = inside ? name : JsonText(name);
    auto path = [&] {
      auto ownName = entry.find("name");
      return Join(
          parentPath,
          (ownName != entry.end() && ownName->is_string() ? ownName->get<std::string>() : "") +
              "[" + (inside ? name : shown.substr(1, shown.size() - 2)) + "]");
    };
    if (!inside) {
      Error(file, path(),
            "template " + shown +
                ": not a name inside the templates folder (no \"..\", no leading \"/\", no "
                "backslash, no NUL)");
      return false;
    }
    if (templateDepth >= kMaxTemplateDepth) {
      Error(file, path(), "templates nest too deep (a template that uses itself?)");
      return false;
    }
    std::string error;
    const std::string* templateFile = nullptr;
    const json* base = Template(name, error, templateFile);
    if (!base) {
      Error(file, path(), "template \"" + name + "\": " + error);
      return false;
    }
    // The template's own object, with the templates inside it, so "set" can reach into them.
    --objectCount_;  // the instance and the template's object are one object
    out.templateName = name;
    if (!Expand(*base, *templateFile, parentPath, index, depth, templateDepth + 1, out))
      return false;
    out.templateName = name;
    out.file = &file;
    for (auto it = entry.begin(); it != entry.end(); ++it)
      if (it.key() != "template" && it.key() != "set" && it.key() != "components" &&
          it.key() != "children")
        out.SetKey(it.key(), Sourced{&*it, &file});
    out.Relabel();
    const std::string finalPath = Join(parentPath, out.label);
    if (!AddParts(entry, file, finalPath, depth, templateDepth, out)) return false;
    auto sets = entry.find("set");
    return sets == entry.end() || ApplySets(out, *sets, file, finalPath, name);
  }

  // "set": {"Child/Path": {"Text": {"text": "Paused"}}} changes fields inside the template.
  bool ApplySets(ObjectData& base, const json& sets, const std::string& file,
                 const std::string& path, const std::string& name) {
    // Changes fields only on objects and components that already exist and cannot add either.
    // Field names are not checked here; an unknown one is reported by SetFields, under the file
    // that holds the "set".
    if (!sets.is_object()) {
      Error(file, path, "\"set\" must map object paths to components, got " + JsonTypeName(sets));
      return false;
    }
    for (auto it = sets.begin(); it != sets.end(); ++it) {
      ObjectData* target = FindInTemplate(base, it.key());
      if (!target) {
        Error(file, path, "template \"" + name + "\" has no object \"" + it.key() + "\"");
        return false;
      }
      if (!it->is_object()) {
        Error(file, path,
              "set \"" + it.key() + "\" must map component types to fields, got " +
                  JsonTypeName(*it));
        return false;
      }
      for (auto c = it->begin(); c != it->end(); ++c) {
        ComponentData* component = nullptr;
        // With two components of the same type on the object, the last one receives the fields.
        for (ComponentData& candidate : target->components)
          if (candidate.type == c.key()) component = &candidate;
        if (!component) {
          Error(file, path, "set \"" + it.key() + "\": the template object has no " + c.key());
          return false;
        }
        if (!c->is_object()) {
          Error(file, path,
                "set \"" + it.key() + "\" " + c.key() + " must be an object of fields, got " +
                    JsonTypeName(*c));
          return false;
        }
        for (auto f = c->begin(); f != c->end(); ++f) SetField(*component, f.key(), {&*f, &file});
      }
    }
    return true;
  }

  // Overwrites both the value and its file, so a bad override is reported where the override was
  // written and not in the template.
  static void SetField(ComponentData& component, const std::string& field, Sourced value) {
    for (auto& [name, v] : component.fields)
      if (name == field) {
        v = value;
        return;
      }
    component.fields.emplace_back(field, value);
  }

  static ObjectData* FindInTemplate(ObjectData& object, const std::string& path) {
    ObjectData* at = &object;
    std::stringstream parts(path);
    std::string part;
    // Empty parts and "." are skipped, so "" and "." both name the template's own object, and
    // "Panel/Title" goes down two levels. There is no way up: ".." is looked up as a child's name.
    // Among children of the same name the last one is taken.
    while (std::getline(parts, part, '/')) {
      if (part.empty() || part == ".") continue;
      ObjectData* next = nullptr;
      for (ObjectData& child : at->children)
        if (child.Name() == part) next = &child;
      if (!next) return nullptr;
      at = next;
    }
    return at;
  }

  // ---- building ----

  void Build(const ObjectData& data, GameObject* parent, const std::string& parentPath,
             const std::string& parentLabels) {
    // Creates one object, then its components, then its children. An object without a usable name
    // is left out together with everything below it, but its siblings are still built, so their
    // errors are reported too.
    const Sourced* nameValue = data.Key("name");
    const std::string name = data.Name();
    const std::string labels = Join(parentLabels, data.label);
    if (!nameValue || !nameValue->value->is_string()) {
      Error(nameValue ? *nameValue->file : *data.file, labels,
            "every object needs a \"name\" text, got " +
                (nameValue ? JsonTypeName(*nameValue->value) : std::string("none")));
      return;
    }
    // The slash separates names in paths, so an object with one in its name could not be found by
    // path.
    if (name.empty() || name.find('/') != std::string::npos) {
      Error(*nameValue->file, labels, "an object name may not be empty or contain '/'");
      return;
    }
    const std::string path = Join(parentPath, name);
    GameObject& object = parent ? engine_.CreateDormant(name, *parent) : engine_.StageRoot(name);
    // A value that fails to read still leaves something set on the object. That does no harm, as
    // the error makes the whole load fail and the objects are discarded.
    for (const auto& [key, value] : data.keys) {
      const json& v = *value.value;
      std::string error;
      if (key == "name" || key == "buildOnlyChild") continue;  // read while expanding
      if (key == "tag") {
        std::string tag;
        error = FieldTraits<std::string>::Read(v, tag, *this);
        object.SetTag(tag);
      } else if (key == "active") {
        bool active = true;
        error = FieldTraits<bool>::Read(v, active, *this);
        object.SetActive(active);
      } else if (key == "position") {
        glm::vec3 p{0.0f};
        error = FieldTraits<glm::vec3>::Read(v, p, *this);
        object.GetTransform().SetLocalPosition(p);
      } else if (key == "rotation") {
        glm::vec3 degrees{0.0f};
        error = FieldTraits<glm::vec3>::Read(v, degrees, *this);
        object.GetTransform().SetLocalRotation(EulerDegrees(degrees));
      } else if (key == "scale") {
        glm::vec3 s{1.0f};
        // A single number scales all axes: 2 is read into x and then spread to (2, 2, 2).
        error = v.is_number() ? FieldTraits<float>::Read(v, s.x, *this)
                              : FieldTraits<glm::vec3>::Read(v, s, *this);
        if (v.is_number()) s = glm::vec3(s.x);
        object.GetTransform().SetLocalScale(s);
      } else {
        error = "unknown key \"" + key +
                "\" (name, tag, active, position, rotation, scale, components, children, template, "
                "buildOnlyChild)";
      }
      if (!error.empty()) Error(*value.file, labels, key + ": " + error);
    }
    for (const ComponentData& c : data.components) {
      const ComponentType* type = TypeRegistry::Global().Find(c.type);
      if (!type) {
        Error(*c.file, labels, "unknown component type \"" + c.type + "\"");
        // Goes on to the next component, so one load can report several unknown types.
        continue;
      }
      // The fields wait until all objects are built, because a path in them may name an object
      // that comes later in the scene.
      pending_.push_back({&object.AddComponent(*type), &c, labels});
    }
    for (const ObjectData& child : data.children) Build(child, &object, path, labels);
  }

  // Fills the components in the order they were added. An unknown field or a bad value is noted
  // and the loop goes on, so every field is tried.
  void SetFields() {
    for (PendingFields& p : pending_) {
      const ComponentType& type = *p.component->Type();
      // Makes Self() and relative paths refer to this component's object. Until this point self_
      // is null, so the values read in Build cannot depend on it.
      self_ = &p.component->Object();
      for (const auto& [name, value] : p.data->fields) {
        // Handled ahead of the type's own fields, so a field registered under the name "enabled"
        // would not be reached from scene data.
        if (name == "enabled") {
          ReadEnabled(p, value);
          continue;
        }
        const FieldInfo* field = type.FindField(name);
        if (!field) {
          Error(*value.file, p.objectPath,
                type.Name() + " has no field \"" + name + "\"" + FieldList(type));
          continue;
        }
        std::string error = field->read(*p.component, *value.value, *this);
        if (!error.empty())
          Error(*value.file, p.objectPath, type.Name() + "." + field->name + ": " + error);
      }
    }
  }

  // "enabled": false leaves a behaviour switched off until game code enables it.
  void ReadEnabled(PendingFields& p, const Sourced& value) {
    // Null for a component that is not a Behaviour. Such a component refuses the key whatever its
    // value, even true.
    auto* behaviour = dynamic_cast<Behaviour*>(p.component);
    const std::string& type = p.component->Type()->Name();
    if (!value.value->is_boolean())
      Error(*value.file, p.objectPath,
            type + ".enabled: " + Expected("true or false", *value.value));
    else if (!behaviour)
      Error(*value.file, p.objectPath, type + " cannot be switched off");
    else
      behaviour->SetEnabled(value.value->get<bool>());
  }

  // Lists the names to choose from after an unknown field, for example " (fields: speed target)".
  static std::string FieldList(const ComponentType& type) {
    if (type.Fields().empty()) return " (it has no fields)";
    std::string list = " (fields:";
    for (const FieldInfo& f : type.Fields()) list += " " + f.name;
    return list + ")";
  }

  // A non-empty `error` marks the template as unusable, whatever `data` holds.
  struct Cached {
    std::string file;
    json data;
    std::string error;
  };

  EngineHost& engine_;
  std::string source_;
  std::string templatesDir_;
  std::map<std::string, Cached> templates_;
  std::vector<ObjectData> roots_;
  int objectCount_ = 0;
  std::vector<std::string> errors_;
  std::vector<PendingFields> pending_;
  GameObject* self_ = nullptr;
};

}  // namespace

// `source` is only the name put in front of error messages and is not opened here. `scene` must
// stay unchanged during the call, as the loader works with pointers into it.
LoadResult StageScene(EngineHost& engine, const json& scene, const std::string& source,
                      const std::string& templatesDir) {
  return Loader(engine, source, templatesDir).Run(scene);
}

LoadResult StageSceneFile(EngineHost& engine, const std::string& file,
                          const std::string& templatesDir) {
  json scene;
  std::string error;
  // Returns before a Loader exists, so nothing has been staged and there is nothing to discard.
  if (!ReadJsonFile(file, scene, error)) return LoadResult{false, {error}};
  return StageScene(engine, scene, file, templatesDir);
}

}  // namespace tw
