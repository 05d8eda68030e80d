// The save file as the store holds it: looked at before anything opens it
// (only a regular file is ever opened, and never in a way that can block), and
// locked so that a second game on the same save knows at once.
#pragma once
#include <string>

namespace engine {

class SaveFileLock {
public:
    enum class Result {
        Missing,     // nothing at the path yet
        Held,        // a regular file, locked by this store
        Busy,        // a regular file that another game holds
        NotRegular,  // a folder, device, pipe, socket or a link to nothing: never to be touched
        Failed,      // the path cannot be looked at (no permission, ...)
    };

    SaveFileLock() = default;
    ~SaveFileLock() { Release(); }
    SaveFileLock(const SaveFileLock&) = delete;
    SaveFileLock& operator=(const SaveFileLock&) = delete;

    // Opens the file read-only without blocking and takes an exclusive
    // advisory lock on it, which stays until Release. `reason` says what went
    // wrong for NotRegular and Failed.
    Result Take(const std::string& path, std::string& reason);
    bool IsHeld() const { return fd_ >= 0; }
    // The file's size and up to `max` of its first bytes (false if unreadable).
    bool Read(std::string& bytes, size_t max, size_t& size) const;
    // Only after every SQLite connection to the file is closed: closing any
    // descriptor of a file drops the process's record locks on it.
    void Release();

private:
    int fd_ = -1;
};

}  // namespace engine
