#include "platform/core/scene_loader.h"

#include <sstream>

#include "platform/core/engine_host.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"

namespace tw {

using nlohmann::json;

bool ReadJsonFile(const std::string& file, json& out, std::string& error) {
  std::string text;
  if (!ReadTextFile(file, text)) {
    error = file + ": cannot open the file";
    return false;
  }
  out = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (out.is_discarded()) {
    // Parse again with exceptions on, only to get nlohmann's line and column.
    try {
      json again = json::parse(text);
    } catch (const json::parse_error& e) {
      std::string what = e.what();
      size_t at = what.find("parse error");
      error = file + ": " + (at == std::string::npos ? what : what.substr(at));
      return false;
    }
    error = file + ": parse error";
    return false;
  }
  return true;
}

namespace {

constexpr int kMaxTemplateDepth = 16;

std::string NameOf(const json& object) {
  if (object.is_object() && object.contains("name") && object["name"].is_string())
    return object["name"].get<std::string>();
  return "?";
}

bool HasType(const json& component, const std::string& type) {
  return component.is_object() && component.contains("type") && component["type"] == type;
}

class Loader : public LoadContext {
 public:
  Loader(EngineHost& engine, std::string source, std::string templatesDir)
      : engine_(engine), source_(std::move(source)), templatesDir_(std::move(templatesDir)) {}

  LoadResult Run(const json& scene) {
    try {
      RunUnguarded(scene);
    } catch (const json::exception& e) {
      Error("", std::string("malformed scene data: ") + e.what());
    }
    LoadResult result;
    result.ok = errors_.empty();
    result.errors = std::move(errors_);
    if (!result.ok) engine_.DiscardStaged();
    return result;
  }

  void RunUnguarded(const json& scene) {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
      Error("", "a scene is an object with a list \"objects\"");
    } else {
      for (const json& object : scene["objects"]) {
        json expanded = object;
        if (Expand(expanded, NameOf(object), 0)) Build(expanded, nullptr, "");
      }
      if (errors_.empty()) SetFields();
    }
  }

  GameObject* Resolve(const std::string& path) override {
    if (path == "." || path == ".." || path.starts_with("./") || path.starts_with("../"))
      return self_->Find(path);
    size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    for (const auto& root : engine_.Staged())
      if (root->Name() == rootName)
        if (GameObject* found = rest.empty() ? root.get() : root->Find(rest)) return found;
    // Objects that survive the load, like the ad manager; never the scene being replaced.
    GameObject* found = engine_.Find(path);
    GameObject* root = found;
    while (root && root->Parent()) root = root->Parent();
    return root && engine_.SurvivesLoads(*root) ? found : nullptr;
  }
  GameObject& Self() override { return *self_; }

 private:
  struct PendingFields {
    Component* component;
    json data;
    std::string objectPath;
  };

  void Error(const std::string& objectPath, const std::string& message) {
    errors_.push_back(source_ + ": " + (objectPath.empty() ? "" : objectPath + ": ") + message);
  }

  // ---- templates: expanded on the JSON before anything is built ----

  bool Expand(json& object, const std::string& path, int depth) {
    if (!object.is_object()) {
      Error(path, "an object entry must be a JSON object, got " + JsonTypeName(object));
      return false;
    }
    if (object.contains("template")) {
      if (depth >= kMaxTemplateDepth) {
        Error(path, "templates nest too deep (a template that uses itself?)");
        return false;
      }
      if (!ApplyTemplate(object, path, depth)) return false;
      return Expand(object, path, depth + 1);
    }
    if (object.contains("children")) {
      if (!object["children"].is_array()) {
        Error(path, "\"children\" must be a list");
        return false;
      }
      std::string base = path.empty() ? "" : path + "/";
      for (json& child : object["children"])
        if (!Expand(child, base + NameOf(child), depth)) return false;
    }
    return true;
  }

  bool ApplyTemplate(json& object, const std::string& path, int depth) {
    if (!object["template"].is_string()) {
      Error(path, "\"template\" must be a template name");
      return false;
    }
    std::string name = object["template"].get<std::string>();
    json base;
    std::string error;
    if (!ReadJsonFile(templatesDir_ + "/" + name + ".json", base, error)) {
      Error(path, "template \"" + name + "\": " + error);
      return false;
    }
    if (!base.is_object()) {
      Error(path, "template \"" + name + "\" must hold one object");
      return false;
    }
    // Templates inside the template first, so "set" can reach into them.
    if (!Expand(base, path, depth + 1)) return false;
    for (auto it = object.begin(); it != object.end(); ++it) {
      const std::string& key = it.key();
      if (key == "template" || key == "set") continue;
      if ((key == "components" || key == "children") && base.contains(key)) {
        if (!it->is_array()) {
          Error(path, "\"" + key + "\" must be a list");
          return false;
        }
        for (const json& e : *it) base[key].push_back(e);
      } else {
        base[key] = *it;
      }
    }
    if (object.contains("set") && !ApplySets(base, object["set"], path, name)) return false;
    object = std::move(base);
    return true;
  }

  // "set": {"Child/Path": {"Text": {"text": "Paused"}}} changes fields inside the template.
  bool ApplySets(json& base, const json& sets, const std::string& path, const std::string& name) {
    if (!sets.is_object()) {
      Error(path, "\"set\" must map object paths to components");
      return false;
    }
    for (auto it = sets.begin(); it != sets.end(); ++it) {
      json* target = FindInTemplate(base, it.key());
      if (!target) {
        Error(path, "template \"" + name + "\" has no object \"" + it.key() + "\"");
        return false;
      }
      if (!it->is_object()) {
        Error(path, "set \"" + it.key() + "\" must map component types to fields");
        return false;
      }
      for (auto c = it->begin(); c != it->end(); ++c) {
        json* component = nullptr;
        if (target->contains("components"))
          for (json& candidate : (*target)["components"])
            if (HasType(candidate, c.key())) component = &candidate;
        if (!component) {
          Error(path, "set \"" + it.key() + "\": the template object has no " + c.key());
          return false;
        }
        if (!c->is_object()) {
          Error(path, "set \"" + it.key() + "\" " + c.key() + " must be an object of fields");
          return false;
        }
        for (auto f = c->begin(); f != c->end(); ++f) (*component)[f.key()] = *f;
      }
    }
    return true;
  }

  static json* FindInTemplate(json& object, const std::string& path) {
    json* at = &object;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
      if (part.empty() || part == ".") continue;
      json* next = nullptr;
      if (at->contains("children"))
        for (json& child : (*at)["children"])
          if (NameOf(child) == part) next = &child;
      if (!next) return nullptr;
      at = next;
    }
    return at;
  }

  // ---- building ----

  void Build(const json& data, GameObject* parent, const std::string& parentPath) {
    if (!data.contains("name") || !data["name"].is_string()) {
      Error(parentPath, "every object needs a \"name\" text");
      return;
    }
    std::string name = data["name"].get<std::string>();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (name.empty() || name.find('/') != std::string::npos) {
      Error(path, "an object name may not be empty or contain '/'");
      return;
    }
    GameObject& object = parent ? engine_.CreateDormant(name, *parent) : engine_.StageRoot(name);
    for (auto it = data.begin(); it != data.end(); ++it) {
      const std::string& key = it.key();
      const json& v = *it;
      std::string error;
      if (key == "name" || key == "children" || key == "components") continue;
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
        if (v.is_number())
          s = glm::vec3(v.get<float>());
        else
          error = FieldTraits<glm::vec3>::Read(v, s, *this);
        object.GetTransform().SetLocalScale(s);
      } else {
        error = "unknown key \"" + key +
                "\" (name, tag, active, position, rotation, scale, components, children, template)";
      }
      if (!error.empty()) Error(path, key + ": " + error);
    }
    if (data.contains("components")) BuildComponents(data["components"], object, path);
    if (data.contains("children"))
      for (const json& child : data["children"]) Build(child, &object, path);
  }

  void BuildComponents(const json& list, GameObject& object, const std::string& path) {
    if (!list.is_array()) {
      Error(path, "\"components\" must be a list");
      return;
    }
    for (const json& c : list) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        Error(path, "every component needs a \"type\" text");
        continue;
      }
      std::string typeName = c["type"].get<std::string>();
      const ComponentType* type = TypeRegistry::Global().Find(typeName);
      if (!type) {
        Error(path, "unknown component type \"" + typeName + "\"");
        continue;
      }
      pending_.push_back({&object.AddComponent(*type), c, path});
    }
  }

  void SetFields() {
    for (PendingFields& p : pending_) {
      const ComponentType& type = *p.component->Type();
      self_ = &p.component->Object();
      for (auto it = p.data.begin(); it != p.data.end(); ++it) {
        if (it.key() == "type") continue;
        const FieldInfo* field = type.FindField(it.key());
        if (!field) {
          Error(p.objectPath, type.Name() + " has no field \"" + it.key() + "\"" + FieldList(type));
          continue;
        }
        std::string error = field->read(*p.component, *it, *this);
        if (!error.empty()) Error(p.objectPath, type.Name() + "." + field->name + ": " + error);
      }
    }
  }

  static std::string FieldList(const ComponentType& type) {
    if (type.Fields().empty()) return " (it has no fields)";
    std::string list = " (fields:";
    for (const FieldInfo& f : type.Fields()) list += " " + f.name;
    return list + ")";
  }

  EngineHost& engine_;
  std::string source_;
  std::string templatesDir_;
  std::vector<std::string> errors_;
  std::vector<PendingFields> pending_;
  GameObject* self_ = nullptr;
};

}  // namespace

LoadResult StageScene(EngineHost& engine, const json& scene, const std::string& source,
                      const std::string& templatesDir) {
  return Loader(engine, source, templatesDir).Run(scene);
}

LoadResult StageSceneFile(EngineHost& engine, const std::string& file,
                          const std::string& templatesDir) {
  json scene;
  std::string error;
  if (!ReadJsonFile(file, scene, error)) return LoadResult{false, {error}};
  return StageScene(engine, scene, file, templatesDir);
}

}  // namespace tw
