// Input from outside the program (scripts, routes, scene, prefab, animation
// and settings files) is read within limits: a size limit per kind of file,
// only regular files (a folder, device or pipe is refused, never waited on),
// and messages that quote at most a short excerpt of what was read.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Size limits of the files the game reads. Far above anything shipped.
inline constexpr size_t kMaxScriptBytes = size_t{2} << 20;
inline constexpr size_t kMaxRouteBytes = size_t{1} << 20;
inline constexpr size_t kMaxJsonFileBytes = size_t{16} << 20;
inline constexpr size_t kMaxSettingsBytes = size_t{64} << 10;
inline constexpr size_t kMaxSoundBytes = size_t{64} << 20;
// The longest line a line-based file (script, route) may hold.
inline constexpr size_t kMaxLineBytes = 4096;

// Reads all of `path` into `text`. False, with `error` saying why ("is a
// folder", "is not a regular file", "is larger than N bytes", "cannot be
// read: ..."), when it is not a regular file, is larger than `maxBytes` or
// cannot be read.
bool ReadBoundedFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

// `text` as a message quotes it: at most `max` bytes (cut at a character
// boundary, with "..." added), control characters and invalid UTF-8 shown as
// "?".
std::string Excerpt(std::string_view text, size_t max = 40);

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates).
// `badAt` receives the byte offset of the first bad sequence.
bool IsValidUtf8(std::string_view text, size_t* badAt = nullptr);

}  // namespace engine
