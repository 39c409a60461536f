#pragma once
// Scenes and templates as JSON files.
//
// A scene file holds its root objects:
//
//   { "objects": [ <object>, ... ] }
//
// and a template (data/prefabs/<name>.json) holds one object. An object:
//
//   { "name": "Vault",                      (default "GameObject")
//     "active": true, "layer": "Room", "tag": "Untagged",
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "components": [ { "type": "Room", "enabled": true, "m_type": "Vault", ... } ],
//     "children": [ <object>, ... ],
//     "prefab": "PlayCanvas" }              (an instance of that template; the
//                                            entry's other keys apply over it)
//
// The layer is a layer name (LayerMask) or a number. Position, rotation and
// scale are local to the parent. Each component is named by its registered
// type (ComponentRegistry) and carries its serialised fields; references are
// paths (FieldContext).
//
// Loading runs in two passes inside one creation batch: every object and
// component is made first, then the fields are set, so references may point
// forwards, and Awake/OnEnable see the file's values. An object that is not
// active does not wake until it is activated.
//
// Problems (an unknown key, component type or field, a value of the wrong
// form, a reference to nothing) are logged as errors naming the file and the
// object path, and collected in the report; the rest still loads and the
// unreadable values keep their defaults.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/Scene.h"

namespace plat {

struct LoadReport {
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

class SceneFile {
  public:
    /// Builds the objects of the scene file at `path` into `scene`.
    static LoadReport Load(const std::string& path, Scene& scene);
    /// Builds a parsed scene document; `label` names it in messages.
    static LoadReport Build(const Json& doc, std::string_view label, Scene& scene);
    /// A scene builder that reads the file every time the scene loads.
    static SceneBuilder Builder(std::string path);
    /// The file of a scene name: <data root>/scenes/<name>.json.
    static std::string ScenePath(std::string_view name);
    /// Registers the scene `name` at `buildIndex`, built from its file.
    static void Register(int buildIndex, std::string name);

    /// Makes an instance of the template as a child of `parent` (a root of
    /// the active scene when null). Null when the template cannot be read.
    static GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr,
                                   LoadReport* report = nullptr);
    /// The same, as a root of `scene` (a scene being built, say).
    static GameObject* Instantiate(std::string_view templateName, Scene& scene,
                                   LoadReport* report = nullptr);

    /// A scene's objects as a scene document that loads back to the same
    /// objects and registered fields (components of unregistered types are
    /// left out).
    static Json Save(const Scene& scene);
    /// One object tree as a template document; references inside the tree
    /// are written relative to its root.
    static Json SaveObject(const GameObject& root);
};

/// Template documents by name, read from <data root>/prefabs/<name>.json once
/// and kept; tests may add documents in memory.
class PrefabLibrary {
  public:
    /// The template's document, or null (with the reason in `error`).
    static const Json* Find(std::string_view name, std::string* error = nullptr);
    static void Add(std::string name, Json doc);
    /// Forgets every document (files are read again on next use).
    static void Clear();
    static std::string PathOf(std::string_view name);
};

}  // namespace plat
