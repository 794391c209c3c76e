// Template loading (JSON node trees into inactive originals) and copying of node trees.
#include <sys/stat.h>
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"

#ifndef WRECKDOLL_ASSET_DIR
// Builds inactive node trees from JSON files and copies such trees into the scene. LoadTemplate
// fetches parsed JSON through LoadJson, FindFile and ParseJson, then BuildTemplate walks it with
// BuildNode, which calls back into LoadTemplate and CopyTree when a node names another template.
// Building and copying both finish with the afterLoad hooks, once nodes, components and fields are
// in place. Component types are looked up in the shared ComponentRegistry, so a type must be
// registered before content using it is loaded. Files, parsed JSON and finished templates are
// remembered in one static Cache until ClearCache.
#define WRECKDOLL_ASSET_DIR "assets"
#endif

namespace eng {

// [SECTION] registry

void LoadContext::Error(const std::string& field, const std::string& message) {
    // Errors are counted and logged, not thrown, so the caller carries on with the next field or
    // node. An empty nodePath means the template's root and is printed as ".".
    ++errors;
    log::Error(Str("template ", file, ": node \"", nodePath.empty() ? "." : nodePath, "\" ", field,
                   ": ", message));
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

// Descriptors live behind unique_ptr, so their addresses stay put while the map grows. A second
// registration resets the same object in place, which keeps pointers handed out earlier by Find
// pointing at a live descriptor.
TypeDesc& ComponentRegistry::Add(const std::string& name, std::type_index type) {
    auto& slot = byName_[name];
    if (!slot) slot = std::make_unique<TypeDesc>();
    *slot = TypeDesc{};  // registering twice replaces the first registration
    slot->name = name;
    slot->type = type;
    byType_[type] = slot.get();
    return *slot;
}

const TypeDesc* ComponentRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeDesc* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const FieldDesc* TypeDesc::FindField(const std::string& field) const {
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

// Runs the operation on exactly this component; false, with a log line, when its type is
// unregistered or has no such method.
bool ComponentRegistry::Invoke(Component& target, const std::string& method) const {
    const TypeDesc* d = Find(target);
    if (d) {
        auto it = d->methods.find(method);
        if (it != d->methods.end()) {
            it->second(target);
            return true;
        }
    }
    log::Error(Str("no operation ", method, " on ", d ? d->name : "an unregistered component",
                   " of node ", target.node() ? target.name() : "?"));
    return false;
}

// Runs the operation on the first live component that has it, in component order, and stops there:
// later components with the same operation are not called.
bool ComponentRegistry::Send(Node& node, const std::string& method) const {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (!c->IsAlive()) continue;
        const TypeDesc* d = Find(*c);
        if (!d) continue;
        auto it = d->methods.find(method);
        if (it != d->methods.end()) {
            it->second(*c);
            return true;
        }
    }
    log::Error(Str("no component of node ", node.Name(), " has the operation ", method));
    return false;
}

// Writes only as many floats as the array holds, so slots past its end keep the caller's defaults.
// `out` must have room for maxCount. When an element is not a number the ones before it are
// already written, so on false the contents of `out` should not be used.
bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, std::string& err) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        err = Str("expected an array of ",
                  minCount == maxCount ? std::to_string(minCount) : Str(minCount, " to ", maxCount),
                  " numbers");
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            err = "expected numbers in the array";
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

bool FieldCodec<Color>::Read(const Json& j, Color& out, LoadContext&, std::string& err) {
    if (j.is_string()) {
        if (Color::FromHex(j.get<std::string>().c_str(), out)) return true;
        err = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
        return false;
    }
    // Alpha starts at 1, so [1, 0, 0] reads as opaque red.
    float v[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, v, 3, 4, err)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// "@Data/Map" loads the template Data/Map; other text is a node path searched from ctx.root. Only
// nodes already built can be found, so a path to a node further down the JSON resolves only once
// BuildNode has passed it, for instance from ctx.deferred.
Node* ResolveNodeRef(const std::string& text, LoadContext& ctx) {
    if (!text.empty() && text[0] == '@') {
        Node* n = resources::LoadTemplate(text.substr(1));
        if (!n) ctx.Error(text, "template not found");
        return n;
    }
    Node* n = ctx.root ? ctx.root->Find(text) : nullptr;
    if (!n) ctx.Error(text, "no node at this path in the template");
    return n;
}

// [SECTION] copying trees

namespace {

// Pairs an original node with its copy, so components can be copied after the whole node tree
// exists.
struct CopyJob {
    const Node* original;
    Node* copy;
};

// Copies nodes only, parents before children, and records each pair in ctx.map so that references
// can later be turned from original to copy. Dead children are skipped with their whole subtree
// and get no map entry.
void CopyNodes(Engine& e, const Node* original, Node* parent, CloneContext& ctx,
               std::vector<CopyJob>& jobs) {
    Node* copy = e.CreateNode(original->Name(), parent);
    copy->SetActive(original->ActiveSelf());
    copy->SetLayer(original->Layer());
    copy->SetLocalPosition(original->LocalPosition());
    copy->SetLocalRotation(original->LocalRotation());
    copy->SetLocalScale(original->LocalScale());
    ctx.map[original] = copy;
    jobs.push_back({original, copy});
    for (size_t i = 0; i < original->ChildCount(); ++i) {
        const Node* child = original->Child(i);
        if (child->IsAlive()) CopyNodes(e, child, copy, ctx, jobs);
    }
}

}  // namespace

// Copies in passes: nodes, components, fields, afterLoad hooks. Without a parent the copy lands
// under the prefab root, outside the scene, so it can be completed before it wakes.
Node* Engine::CopyTree(const Node* original, Node* templateParent) {
    if (!original) return nullptr;
    if (!templateParent) templateParent = prefabRoot_.get();
    CloneContext ctx;
    std::vector<CopyJob> jobs;
    CopyNodes(*this, original, templateParent, ctx, jobs);
    auto& reg = ComponentRegistry::Instance();
    // Components first (so every reference target exists), then their fields.
    std::vector<std::pair<const Component*, Component*>> comps;
    for (auto& job : jobs) {
        for (size_t i = 0; i < job.original->ComponentCount(); ++i) {
            const Component* oc = job.original->ComponentAt(i);
            if (!oc->IsAlive()) continue;
            const TypeDesc* d = reg.Find(*oc);
            // A skipped component never enters `comps`, which is why the later loops can use its
            // descriptor without a null check.
            if (!d || !d->create) {
                log::Error(Str("cannot copy an unregistered component on node ",
                               job.original->PathFrom(original)));
                continue;
            }
            std::unique_ptr<Component> nc = d->create();
            // The enabled flag is not one of the described fields, so it is carried over by hand.
            nc->SetEnabled(oc->Enabled());
            Component* raw = nc.get();
            job.copy->AttachComponent(std::move(nc));
            ctx.map[oc] = raw;
            comps.push_back({oc, raw});
        }
    }
    // Fields wait until ctx.map is complete: a field of the first node may refer to a component of
    // the last one.
    for (auto& [oc, nc] : comps) {
        const TypeDesc* d = reg.Find(*oc);
        for (auto& f : d->fields) f.copy(*oc, *nc, ctx);
    }
    // A separate loop, so a hook that looks at other components of the tree finds their fields
    // already copied.
    for (auto& [oc, nc] : comps) {
        const TypeDesc* d = reg.Find(*oc);
        if (d->afterLoad) d->afterLoad(*nc);
    }
    // CopyNodes pushes a node before its children, so the first job is the root.
    return jobs.front().copy;
}

// The copy is completed under the prefab root and moved only then, so Awake and OnEnable see
// copied fields and resolved references.
Node* Engine::Instantiate(const Node* original, Node* parent, bool worldPositionStays) {
    if (!original || !original->IsAlive()) {
        log::Error("instantiate: the original is none");
        return nullptr;
    }
    Node* copy = CopyTree(original, prefabRoot_.get());
    if (!parent) parent = root_.get();
    // Moving it into the scene runs Awake/OnEnable, parents before children.
    copy->SetParent(parent, worldPositionStays);
    return copy;
}

Node* Engine::Instantiate(const Node* original, const Vec3& position, const Quat& rotation,
                          Node* parent) {
    if (!original || !original->IsAlive()) {
        log::Error("instantiate: the original is none");
        return nullptr;
    }
    Node* copy = CopyTree(original, prefabRoot_.get());
    // Set while the copy is still under the prefab root, then kept by SetParent's `true`: the
    // values act as a world pose whatever the final parent's transform, provided the prefab root
    // itself has no offset.
    copy->SetLocalPosition(position);
    copy->SetLocalRotation(rotation);
    if (!parent) parent = root_.get();
    copy->SetParent(parent, true);
    return copy;
}

// [SECTION] resources

namespace resources {
namespace {

// Keys are resource paths as the caller wrote them, so "Data/Map" and "Data/Map.json" get separate
// entries even though they can name the same file.
struct Cache {
    std::string assetRoot;
    std::map<std::string, std::shared_ptr<const Json>> json;
    std::map<std::string, Ref<Node>> templates;
    std::map<std::string, std::string> found;  // resource path -> file
    std::vector<std::string> loading;          // templates being built, to catch self-inclusion
};

Cache& GetCache() {
    static Cache cache;
    return cache;
}

bool FileExists(const std::string& path) {
    return IsRegularFile(path);
}

// Each key is optional. A missing or malformed one leaves the node's present value, which on a
// copied template is the one taken from the original.
void ReadTransform(const Json& j, Node* n, LoadContext& ctx) {
    std::string err;
    if (j.contains("position")) {
        Vec3 p;
        if (FieldCodec<Vec3>::Read(j["position"], p, ctx, err))
            n->SetLocalPosition(p);
        else
            ctx.Error("position", err);
    }
    if (j.contains("rotation")) {
        const Json& r = j["rotation"];
        Vec3 e;
        if (r.is_number())
            n->SetLocalRotation(Quat::FromZ(r.get<float>()));
        else if (FieldCodec<Vec3>::Read(r, e, ctx, err))
            n->SetLocalEulerAngles(e);
        else
            ctx.Error("rotation", "expected degrees about z or [x, y, z] in degrees");
    }
    if (j.contains("scale")) {
        const Json& s = j["scale"];
        // Starting from ones lets a two-element scale leave z alone: [2, 3] gives (2, 3, 1), while
        // the plain number 2 gives (2, 2, 2). Reading through &v.x relies on x, y and z lying next
        // to each other.
        Vec3 v{1, 1, 1};
        if (s.is_number())
            n->SetLocalScale({s.get<float>(), s.get<float>(), s.get<float>()});
        else if (ReadFloats(s, &v.x, 2, 3, err))
            n->SetLocalScale(v);
        else
            ctx.Error("scale", err);
    }
}

// A component whose fields were read from JSON, kept so that its hook runs after the whole tree is
// built.
struct PendingAfterLoad {
    const TypeDesc* desc;
    Component* comp;
};

// Serves new components and overrides alike: only the keys present are written, and other fields
// keep their defaults or copied values. A bad key is logged and the rest are still read.
void ReadComponentFields(const Json& cj, Component* c, const TypeDesc* d, LoadContext& ctx) {
    for (auto it = cj.begin(); it != cj.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        if (key == "enabled") {
            if (it->is_boolean())
                c->SetEnabled(it->get<bool>());
            else
                ctx.Error(d->name + ".enabled", "expected true or false");
            continue;
        }
        const FieldDesc* f = d->FindField(key);
        if (!f) {
            ctx.Error(d->name + "." + key, "unknown field");
            continue;
        }
        std::string err;
        if (!f->read(*c, *it, ctx, err)) ctx.Error(d->name + "." + key, err);
    }
}

/// A node's "name", or `def` when it has none or it is not a text (a value() of another type
/// would throw).
std::string NameField(const Json& j, const std::string& def) {
    auto it = j.is_object() ? j.find("name") : j.end();
    return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}

// Builds one node and, recursively, its children. Returns nullptr only when the JSON is not an
// object; other mistakes are logged and the node is still made. `path` serves the messages, and
// components whose hooks must wait are added to `after`.
Node* BuildNode(const Json& j, Node* parent, LoadContext& ctx, std::vector<PendingAfterLoad>& after,
                const std::string& path) {
    Engine& e = Engine::Get();
    // Put back on each return, so errors logged after a child is done are not reported under the
    // child's path.
    std::string savedPath = ctx.nodePath;
    ctx.nodePath = path;
    if (!j.is_object()) {
        ctx.Error("node", "expected an object");
        ctx.nodePath = savedPath;
        return nullptr;
    }
    if (j.contains("name") && !j["name"].is_string()) ctx.Error("name", "expected a text");
    std::string name = NameField(j, "Node");
    Node* n = nullptr;
    if (j.contains("template")) {
        const Json& t = j["template"];
        Node* original = t.is_string() ? LoadTemplate(t.get<std::string>()) : nullptr;
        if (original) {
            // CopyTree has already run afterLoad on the copied components. One that is overridden
            // below is queued in `after` as well, so its hook runs a second time and must tolerate
            // that.
            n = e.CopyTree(original, parent);
            n->SetName(NameField(j, original->Name()));
        } else {
            ctx.Error("template", t.is_string() ? "template not found: " + t.get<std::string>()
                                                : "expected a resource path");
        }
    }
    // Also reached when the named template failed to load: a plain node takes its place, so the
    // transform, components and children given here still apply.
    if (!n) n = e.CreateNode(name, parent);
    // Parents are built before children, so the first node to get here is the template's root. It
    // must be set before any fields are read, since ResolveNodeRef searches from it.
    if (!ctx.root) ctx.root = n;

    static const char* kKeys[] = {"name",     "active",    "layer",      "position",
                                  "rotation", "scale",     "components", "children",
                                  "template", "overrides", "_comment"};
    // Catches misspelt keys, which would otherwise be ignored silently; "_comment" is accepted for
    // notes in the data.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find_if(std::begin(kKeys), std::end(kKeys),
                         [&](const char* k) { return it.key() == k; }) == std::end(kKeys))
            ctx.Error(it.key(), "unknown node key");
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            n->SetActive(j["active"].get<bool>());
        else
            ctx.Error("active", "expected true or false");
    }
    if (j.contains("layer")) {
        const Json& l = j["layer"];
        if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32)
            n->SetLayer(l.get<int>());
        else
            ctx.Error("layer", "expected an integer 0..31");
    }
    ReadTransform(j, n, ctx);

    auto& reg = ComponentRegistry::Instance();
    if (j.contains("components")) {
        const Json& comps = j["components"];
        if (!comps.is_array()) ctx.Error("components", "expected an array");
        for (size_t i = 0; comps.is_array() && i < comps.size(); ++i) {
            const Json& cj = comps[i];
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                ctx.Error(Str("components[", i, "]"), "expected an object with a \"type\"");
                continue;
            }
            std::string type = cj["type"].get<std::string>();
            const TypeDesc* d = reg.Find(type);
            if (!d || !d->create) {
                ctx.Error(type, "unknown component type");
                continue;
            }
            std::unique_ptr<Component> c = d->create();
            Component* raw = c.get();
            n->AttachComponent(std::move(c));
            ReadComponentFields(cj, raw, d, ctx);
            after.push_back({d, raw});
        }
    }
    if (j.contains("overrides")) {
        // { "child/path": { "Type": { "field": value } } } on a copied template.
        const Json& ov = j["overrides"];
        for (auto it = ov.is_object() ? ov.begin() : ov.end(); it != ov.end(); ++it) {
            // The path is relative to this node. This node's own "children" are added further
            // down, so overrides cannot reach them.
            Node* target = n->Find(it.key());
            if (!target || !it->is_object()) {
                ctx.Error("overrides." + it.key(), "no such node in the copied template");
                continue;
            }
            for (auto ct = it->begin(); ct != it->end(); ++ct) {
                const TypeDesc* d = reg.Find(ct.key());
                Component* c = nullptr;
                // There is no early exit, so when the target has several components of this type
                // the last one is overridden.
                for (size_t k = 0; d && k < target->ComponentCount(); ++k)
                    if (reg.Find(*target->ComponentAt(k)) == d) c = target->ComponentAt(k);
                if (!c || !ct->is_object()) {
                    ctx.Error("overrides." + it.key() + "." + ct.key(), "no such component there");
                    continue;
                }
                ReadComponentFields(*ct, c, d, ctx);
                after.push_back({d, c});
            }
        }
    }
    if (j.contains("children")) {
        const Json& kids = j["children"];
        if (!kids.is_array()) ctx.Error("children", "expected an array");
        for (size_t i = 0; kids.is_array() && i < kids.size(); ++i) {
            std::string childName = kids[i].is_object() ? NameField(kids[i], "Node") : "?";
            // The root's name is left out of paths: its child Body has the path "Body", and Body's
            // child Arm has "Body/Arm".
            BuildNode(kids[i], n, ctx, after, path.empty() ? childName : path + "/" + childName);
        }
    }
    ctx.nodePath = savedPath;
    return n;
}

}  // namespace

const std::string& AssetRoot() {
    Cache& c = GetCache();
    // Decided on first use and then kept, so a folder given to SetAssetRoot wins over the
    // environment variable. An empty variable counts as unset.
    if (c.assetRoot.empty()) {
        const char* env = std::getenv("WRECKDOLL_ASSETS");
        c.assetRoot = env && *env ? env : WRECKDOLL_ASSET_DIR;
    }
    return c.assetRoot;
}

void SetAssetRoot(const std::string& dir) {
    GetCache().assetRoot = dir;
    // The caches are keyed by resource path without the folder, so old entries would keep
    // answering with files from the previous root. Setting an empty folder makes AssetRoot choose
    // again.
    ClearCache();
}

std::string FindFile(const std::string& resourcePath) {
    if (resourcePath.empty() || resourcePath.find("..") != std::string::npos ||
        resourcePath[0] == '/') {
        return {};  // resource paths stay inside the asset folder
    }
    // Found files are remembered (until ClearCache): templates, clips and their users ask for
    // the same paths many times. Misses are not, so a file written later is still found.
    Cache& c = GetCache();
    if (auto it = c.found.find(resourcePath); it != c.found.end()) return it->second;
    std::string base = AssetRoot() + "/" + resourcePath;
    // The first match wins: for "Data/Map", with both Map.json and Map.txt present, the .json file
    // is taken.
    for (const char* ext : {"", ".json", ".txt"})
        if (FileExists(base + ext)) return c.found[resourcePath] = base + ext;
    return {};
}

std::optional<std::string> LoadText(const std::string& resourcePath) {
    std::string file = FindFile(resourcePath);
    if (file.empty()) {
        log::Error(Str("resource not found: ", resourcePath));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    // A failed open sets the fail state without end-of-file and is caught here. An empty file is
    // no error and yields an empty text.
    if (!in && !in.eof()) {
        log::Error(Str("cannot read resource ", resourcePath, " (", file, ")"));
        return std::nullopt;
    }
    return ss.str();
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts; a missing path makes it
    // fail and gives false.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Counts brackets without checking that they match; validity is left to the parser. [{}] gives 2,
// and ["[["] gives 1 because brackets inside strings are ignored.
int JsonTextDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

int JsonDepth(const Json& j, int limit) {
    // An explicit stack replaces recursion, so deep input uses heap memory rather than the call
    // stack. A plain value gives 0, [] gives 1 and [[1]] gives 2.
    std::vector<std::pair<const Json*, int>> stack{{&j, 1}};
    int deepest = 0;
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (!node->is_structured()) continue;
        deepest = std::max(deepest, depth);
        if (deepest > limit) return deepest;
        for (const Json& child : *node) stack.push_back({&child, depth + 1});
    }
    return deepest;
}

std::shared_ptr<const Json> ParseJson(std::string_view text, const std::string& name) {
    // Checked on the raw text, before parsing, so an over-deep tree is never built.
    if (JsonTextDepth(text) > kMaxJsonDepth) {
        log::Error(
            Str("resource ", name, " nests deeper than ", kMaxJsonDepth, " levels: skipped"));
        return nullptr;
    }
    // The `false` turns exceptions off: bad input comes back as a discarded value instead.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        // Re-parse with exceptions just to get the parser's position for the message.
        std::string why = "not valid JSON";
        try {
            Json probe = Json::parse(text);
            (void)probe;
        } catch (const std::exception& ex) {
            why = ex.what();
        }
        log::Error(Str("resource ", name, " is not valid JSON: ", why));
        return nullptr;
    }
    return std::make_shared<const Json>(std::move(j));
}

// Failures are not cached, so each further request reads the file and logs again. The shared
// pointer keeps the JSON alive for its holder even if ClearCache runs meanwhile.
std::shared_ptr<const Json> LoadJson(const std::string& resourcePath) {
    Cache& c = GetCache();
    if (auto it = c.json.find(resourcePath); it != c.json.end()) return it->second;
    auto text = LoadText(resourcePath);
    if (!text) return nullptr;
    auto ptr = ParseJson(*text, resourcePath);
    if (ptr) c.json[resourcePath] = ptr;
    return ptr;
}

Node* BuildTemplate(const Json& tree, const std::string& fileForMessages) {
    Engine& e = Engine::Get();
    // Repeats the depth check of ParseJson because the tree may come from memory and never have
    // passed through it.
    if (JsonDepth(tree) > kMaxJsonDepth) {
        log::Error(Str("template ", fileForMessages, " nests deeper than ", kMaxJsonDepth,
                       " levels: skipped"));
        return nullptr;
    }
    LoadContext ctx;
    ctx.file = fileForMessages;
    std::vector<PendingAfterLoad> after;
    Node* root = BuildNode(tree, e.PrefabRoot(), ctx, after, "");
    // Deferred work runs once all nodes and components exist, and before the hooks, so afterLoad
    // sees its results.
    for (auto& fn : ctx.deferred) fn();
    for (auto& a : after)
        if (a.desc->afterLoad) a.desc->afterLoad(*a.comp);
    return root;
}

Node* LoadTemplate(const std::string& resourcePath) {
    Cache& c = GetCache();
    // An entry whose Ref no longer holds a node is treated as absent, and the template is built
    // again.
    if (auto it = c.templates.find(resourcePath); it != c.templates.end() && it->second)
        return it->second.get();
    // If A includes B and B includes A, the second request for A finds it in `loading` and returns
    // nullptr. BuildNode then puts a plain node there, which ends the recursion.
    if (std::find(c.loading.begin(), c.loading.end(), resourcePath) != c.loading.end()) {
        log::Error(Str("template ", resourcePath, " includes itself"));
        return nullptr;
    }
    auto json = LoadJson(resourcePath);
    if (!json) return nullptr;
    c.loading.push_back(resourcePath);
    Node* root = BuildTemplate(*json, resourcePath);
    // Nested loads push and pop in pairs, so the last entry here is this call's own path.
    c.loading.pop_back();
    if (root) c.templates[resourcePath] = root;
    return root;
}

// The asset root stays, and so does `loading`, which belongs to builds still in progress and is
// popped by LoadTemplate.
void ClearCache() {
    Cache& c = GetCache();
    c.json.clear();
    c.templates.clear();
    c.found.clear();
}

}  // namespace resources
}  // namespace eng
