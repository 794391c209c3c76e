// Resources by path: "Data/Map" is assets/Data/Map.json. Text and parsed JSON are cached;
// templates are loaded once into inactive originals that Engine::Instantiate copies.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Registry.h"

namespace eng {

class Node;

namespace resources {

/// Folder holding the assets: $WRECKDOLL_ASSETS, else the folder set here, else the one the
/// build was configured with.
const std::string& AssetRoot();
void SetAssetRoot(const std::string& dir);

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
