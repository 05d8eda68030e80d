/*
 * Reads regular files under a byte limit, and checks or shortens text by whole UTF-8 sequences.
 * Utf8Length decides what counts as one sequence, and both Excerpt and IsValidUtf8 step through
 * text by its result, so they agree on what is malformed. ReadBoundedFile looks at bytes only; a
 * caller that needs valid UTF-8 has to run IsValidUtf8 on the text afterwards.
 */
#include "engine/platform/bounded_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 if it is not one.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n;
    unsigned lowest;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        lowest = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        lowest = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    // The shift leaves the payload bits of the lead byte: 5, 4 or 3 of them for n = 2, 3 or 4. For
    // C3 A9 that is 3, and the loop then makes (3 << 6) | 0x29 = 0xE9.
    unsigned cp = c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // C0 80 decodes to 0, below the 0x80 a two-byte form must reach, so it is refused as overlong.
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

bool ReadBoundedFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
    text.clear();
    error.clear();
    // Non-blocking, so that a pipe named as a file cannot hold the game.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file (a device, pipe or socket)";
        ::close(fd);
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "is larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return false;
    }
    // Read to the end rather than trusting the size: the file may grow.
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = std::string("cannot be read: ") + std::strerror(errno);
        // Tested before the append, so text never holds more than maxBytes. A file of exactly
        // maxBytes passes, because the read after it returns 0.
        if (n > 0 && text.size() + static_cast<size_t>(n) > maxBytes)
            error = "is larger than " + std::to_string(maxBytes) + " bytes";
        if (n < 0 || (n > 0 && !error.empty())) {
            ::close(fd);
            text.clear();
            return false;
        }
        if (n == 0) break;
        text.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

std::string Excerpt(std::string_view text, size_t max) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t n = Utf8Length(text, i);
        // The dots are not counted in max: "abcdef" with max 4 gives "abcd...". A malformed byte
        // counts as the single "?" it turns into.
        if (out.size() + (n ? n : 1) > max) {
            out += "...";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (n == 0 || c < 0x20 || c == 0x7F) {
            out += '?';
            i += n ? n : 1;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view text, size_t* badAt) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8Length(text, i);
        if (n == 0) {
            if (badAt) *badAt = i;
            return false;
        }
        i += n;
    }
    return true;
}

}  // namespace engine
