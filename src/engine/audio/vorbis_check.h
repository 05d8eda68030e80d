// The check that an Ogg Vorbis stream's three headers (identification,
// comments, codebooks) decode, so that a damaged music file is an error when
// its scene loads, in a headless run as on a device.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Empty when the headers decode; otherwise what is wrong, in words.
std::string VorbisHeaderProblem(std::span<const uint8_t> file);

}  // namespace engine
