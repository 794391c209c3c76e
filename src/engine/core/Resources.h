// Resources by path: "Data/Map" is assets/Data/Map.json. Text and parsed JSON are cached;
// templates are loaded once into inactive originals that Engine::Instantiate copies.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
}  // namespace eng
