// How the scene reader words a problem: JSON pointers to where it is, and
// what was found there instead.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::reading {

// A key as a JSON pointer writes it ("~" as "~0", "/" as "~1").
std::string PointerKey(const std::string& key);
std::string At(const std::string& path, const std::string& key);
std::string At(const std::string& path, size_t index);

// How a wrong value looks in a message: "null", "an object", "a list of 3",
// the text (shortened) or the number.
std::string Found(const nlohmann::ordered_json& v);
std::string Quoted(const std::string& s);
std::string JoinNames(const std::vector<std::string>& names);

}  // namespace engine::reading
