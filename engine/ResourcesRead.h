#pragma once
// Reads a whole file with one read per call into a buffer sized from the file's length:
// a stream and its chunked copies cost more than the reading on large tables read each play.
// A file that grows while it is read is read to its end. Nothing throws; on failure the
// answer is empty and `error` holds errno.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <optional>

namespace engine::detail {

template <class Buffer>
std::optional<Buffer> ReadFileWhole(const char* path, int& error) {
    error = 0;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    struct stat st {};
    size_t want = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    Buffer out;
    out.resize(want + 1);  // one byte more, to see the end without a second call
    size_t have = 0;
    for (;;) {
        if (have == out.size()) out.resize(out.size() * 2);
        const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(have);
    return out;
}

}  // namespace engine::detail
