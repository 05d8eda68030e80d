// JSON values as the scene reader accepts them: numbers that fit a float,
// vectors of exactly their size, colours as lists or "#rrggbb", and asset
// paths that stay inside their folder. Empty when the value is not one.
#pragma once
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine::reading {

std::optional<float> AsFloat(const nlohmann::ordered_json& v);
std::optional<glm::vec2> AsVec2(const nlohmann::ordered_json& v);
std::optional<glm::vec3> AsVec3(const nlohmann::ordered_json& v);
// [r, g, b], [r, g, b, a] (0 to 1) or "#rrggbb" / "#rrggbbaa".
std::optional<glm::vec4> AsColour(const nlohmann::ordered_json& v);
// A path under assets/<dir>/ as an author writes it: relative, no "..".
bool IsSafeRelativePath(const std::string& p);

}  // namespace engine::reading
