// Resources by path: "Data/Map" is assets/Data/Map.json. Text and parsed JSON are cached;
// templates are loaded once into inactive originals that Engine::Instantiate copies.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"

namespace eng {

class Node;

namespace resources {

/// Folder holding the assets: $WRECKDOLL_ASSETS, else the folder set here, else the one the
/// build was configured with.
const std::string& AssetRoot();
void SetAssetRoot(const std::string& dir);

/// Deepest nesting of arrays and objects a loaded JSON file or template may have. Content
/// nests a few dozen levels; anything far deeper is hostile and would exhaust the stack in the
/// recursive copies and builders.
constexpr int kMaxJsonDepth = 256;

/// True for an existing regular file: a FIFO, device or folder in place of a data file is not
/// one (opening a FIFO would block the game).
bool IsRegularFile(const std::string& path);
/// Nesting depth of a JSON text's arrays and objects (strings skipped), counted without
/// recursion; stops counting once past `limit`.
int JsonTextDepth(std::string_view text, int limit = kMaxJsonDepth);
/// Nesting depth of parsed JSON, counted without recursion; stops once past `limit`.
int JsonDepth(const Json& j, int limit = kMaxJsonDepth);
/// Parses JSON text from outside: nullptr (logged with `nameForMessages`) when it is not JSON
/// or nests deeper than kMaxJsonDepth.
std::shared_ptr<const Json> ParseJson(std::string_view text, const std::string& nameForMessages);

/// Full file path of a resource path (tries the path as given, then .json and .txt); empty when
/// no file exists.
std::string FindFile(const std::string& resourcePath);
/// The text of a resource, or nothing (logged) when missing or unreadable.
std::optional<std::string> LoadText(const std::string& resourcePath);
/// Parsed JSON of a resource (cached), or nullptr when missing or not JSON (logged with the
/// path and the parser's message).
std::shared_ptr<const Json> LoadJson(const std::string& resourcePath);

/// The template original of a resource path (cached per engine), or nullptr when it cannot be
/// loaded. Errors inside the template are logged with file, node path and field; the rest loads.
Node* LoadTemplate(const std::string& resourcePath);
/// Builds a template original from JSON already in memory (tests, generated content).
Node* BuildTemplate(const Json& tree, const std::string& fileForMessages);

void ClearCache();

}  // namespace resources

/// A template named by "@Res/Path" that is built the first time it is asked for, so content
/// listing many of them (one character per skin) builds only those in use. T is the component
/// of the template's root (Node for the root itself).
template <typename T>
class TemplateRef {
  public:
    TemplateRef() = default;
    explicit TemplateRef(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }
    bool Built() const { return bool(built_); }
    /// The template original, built now if it was not; nullptr (logged once) when it fails.
    T* Get() const {
        if (built_) return built_.get();
        if (failed_ || path_.empty()) return nullptr;
        Node* n = resources::LoadTemplate(path_);
        T* found = nullptr;
        if constexpr (std::is_same_v<T, Node>)
            found = n;
        else
            found = n ? n->GetComponent<T>() : nullptr;
        if (!found) {
            log::Error(Str("template ", path_,
                           n ? " lacks the component it is used for" : " could not be built"));
            failed_ = true;
        }
        built_ = found;
        return found;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return !path_.empty(); }

  private:
    std::string path_;
    mutable Ref<T> built_;
    mutable bool failed_ = false;
};

template <typename T>
struct FieldCodec<TemplateRef<T>> {
    static bool Read(const Json& j, TemplateRef<T>& out, LoadContext&, std::string& err) {
        if (j.is_null()) {
            out = {};
            return true;
        }
        if (!j.is_string() || j.get_ref<const std::string&>().rfind('@', 0) != 0) {
            err = "expected \"@resource/path\"";
            return false;
        }
        std::string path = j.get<std::string>().substr(1);
        // Only that it exists is checked now; it is built when first used.
        if (resources::FindFile(path).empty()) {
            err = "template not found: " + path;
            return false;
        }
        out = TemplateRef<T>(std::move(path));
        return true;
    }
    static void Copy(const TemplateRef<T>& s, TemplateRef<T>& d, CloneContext&) { d = s; }
};

}  // namespace eng
