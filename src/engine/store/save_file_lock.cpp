#include "engine/store/save_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

SaveFileLock::Result SaveFileLock::Take(const std::string& path, std::string& reason) {
    Release();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int error = errno;
        // A link to nothing must not make its target: the file it names is
        // not there to be a save, and creating it would write where the link
        // points, which may be anywhere.
        struct stat link {};
        if (error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            reason = "a link to a file that does not exist";
            return Result::NotRegular;
        }
        if (error == ENOENT) return Result::Missing;
        reason = error == ELOOP ? "a loop of links" : std::strerror(error);
        return Result::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = S_ISDIR(st.st_mode) ? "a folder" : "not a regular file (a device, pipe or socket)";
        return Result::NotRegular;
    }
    // O_NONBLOCK: if the path turned into a pipe since the look above, the
    // open must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return Result::Missing;
        reason = std::strerror(errno);
        return Result::Failed;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        reason = "not a regular file (a device, pipe or socket)";
        return Result::NotRegular;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        reason = busy ? "another game has it open" : std::strerror(errno);
        ::close(fd);
        return busy ? Result::Busy : Result::Failed;
    }
    fd_ = fd;
    return Result::Held;
}

bool SaveFileLock::Read(std::string& bytes, size_t max, size_t& size) const {
    bytes.clear();
    size = 0;
    if (fd_ < 0) return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return false;
    size = static_cast<size_t>(st.st_size);
    // A 100-byte file with max 16 gives size 100 and 16 bytes. pread takes its own offset, so a
    // later Read starts at byte 0 again.
    bytes.resize(size < max ? size : max);
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd_, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return true;
}

void SaveFileLock::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace engine
