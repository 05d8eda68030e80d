/*
 * Test-opens an Ogg Vorbis file held in memory with stb_vorbis and turns the decoder's error code
 * into a readable message.
 */
#include "engine/audio/vorbis_check.h"

#include <climits>

// The decoder is compiled here, once, for the whole engine; its own code is
// not held to the project's warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-value"
#if defined(__clang__)
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#endif
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace engine {

std::string VorbisHeaderProblem(std::span<const uint8_t> file) {
    // The decoder takes its length as an int, so a larger size would not survive the cast below;
    // exactly INT_MAX bytes still pass.
    if (file.size() > static_cast<size_t>(INT_MAX)) return "the file is too large";
    int error = 0;
    // Opening parses the headers without decoding the whole piece, so damage further on in the
    // audio goes unnoticed.
    stb_vorbis* v = stb_vorbis_open_memory(file.data(), static_cast<int>(file.size()), &error, nullptr);
    if (v) {
        stb_vorbis_close(v);
        return {};
    }
    switch (error) {
        case VORBIS_outofmem: return "there is no memory to decode it";
        case VORBIS_invalid_setup: return "the Vorbis codebook header is damaged";
        case VORBIS_invalid_first_page: return "the first page is not a Vorbis stream's";
        case VORBIS_unexpected_eof: return "the Vorbis headers are cut short";
        // Codes without their own wording keep their number in the message.
        default: return "the Vorbis headers are damaged (decoder error " + std::to_string(error) + ")";
    }
}

}  // namespace engine
