// Reading scene and prefab files into blueprints. Every problem is collected
// as "FILE: /json/path: what was expected", and reading goes on past it where
// the rest of the file still makes sense.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/blueprint.h"

namespace engine {

class PrefabLibrary;

// Reads and parses `file` (comments allowed). False, with the problem
// appended, when it cannot be read or is not well-formed JSON.
// Files larger than kMaxJsonFileBytes, folders and special files are refused.
bool ParseJsonFile(const std::string& file, nlohmann::ordered_json& doc, std::vector<std::string>& problems);
// The same for text already read; `file` names it in the problem. A number
// too large for a double is reported at its JSON path.
bool ParseJsonText(std::string_view text, const std::string& file, nlohmann::ordered_json& doc,
                   std::vector<std::string>& problems);

// A scene file: {"entities": [...]}.
void ReadSceneDocument(const nlohmann::ordered_json& doc, const std::string& file, PrefabLibrary& library,
                       Blueprint& out, std::vector<std::string>& problems);

// A prefab file: one entity tree; its root is named after the prefab unless
// the file names it.
void ReadPrefabDocument(const nlohmann::ordered_json& doc, const std::string& file, const std::string& prefabName,
                        PrefabLibrary& library, Blueprint& out, std::vector<std::string>& problems);

}  // namespace engine
