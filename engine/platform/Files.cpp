/*
 * Does the file work for the persistent folder with POSIX calls and std::filesystem. WriteText and
 * WriteBytes share AtomicWrite; CreateExclusive prepares its temporary file the same way but puts
 * it in place with link(), which refuses a name that exists, where rename() would replace it.
 * Reads go through ReadWhole. Operations that change what exists at a path then call
 * Resources::ForgetFilesAt, so that later look-ups there see the new state.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ResourcesRead.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

// The name stays in the target's folder because rename() and link() work only within one file
// system. Process id, a random number drawn once per process and a counter keep names apart: for
// "a/b" in process 12 with salt 7 the first call gives "a/b.tmp-12-7-0" and the next ends in "-1".
std::string TempNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(salt) + "-" +
           std::to_string(counter++);
}

// write() may take only part of the bytes, so the loop goes on from where it stopped: if 4 of 10
// bytes go out, 6 remain from data + 4. A signal (EINTR) only repeats the call. On false, errno
// still holds the cause.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A rename or link changes the folder, so the folder needs its own fsync for the new name to
// survive a power loss. This is best effort: a failure is not reported.
void SyncFolderOf(const std::string& path) {
    std::string folder = fs::path(path).parent_path().string();
    // A bare name such as "prefs.key" has no parent part and lies in the current folder.
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool AtomicWrite(const std::string& path, const char* data, size_t size, bool ownerOnly) {
    std::string temp = TempNameFor(path);
    // The mode is set at creation, so owner-only bytes are never briefly open to others. The
    // rename brings this file's mode along, replacing that of the old target.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0644);
    if (fd < 0) {
        Log::Error("Files: cannot write " + path + ": " + ErrnoText());
        return false;
    }
    // The flush must come before the rename, or a crash could leave the new name on a file whose
    // bytes never reached the disk.
    bool ok = WriteAll(fd, data, size) && ::fsync(fd) == 0;
    // Taken before close(), which may change errno.
    std::string error = ok ? "" : ErrnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = ErrnoText();
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = ErrnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Error("Files: cannot write " + path + ": " + error);
        return false;
    }
    SyncFolderOf(path);
    return true;
}

template <class Buffer>
std::optional<Buffer> ReadWhole(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        Log::Error("Files: cannot read " + path + ": no such file");
        return std::nullopt;
    }
    int error = 0;
    auto out = detail::ReadFileWhole<Buffer>(path.c_str(), error);
    if (!out) Log::Error("Files: cannot read " + path + ": " + std::strerror(error));
    return out;
}

}  // namespace

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Files::FolderExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::optional<std::string> Files::ReadText(const std::string& path) {
    return ReadWhole<std::string>(path);
}

std::optional<std::vector<uint8_t>> Files::ReadBytes(const std::string& path) {
    return ReadWhole<std::vector<uint8_t>>(path);
}

// Resources remembers which files of the data folder exist; a file made or removed there must
// not be answered from that. Writes elsewhere (saved games) leave its look-ups alone.
bool Files::WriteText(const std::string& path, std::string_view text, bool ownerOnly) {
    bool ok = AtomicWrite(path, text.data(), text.size(), ownerOnly);
    Resources::ForgetFilesAt(path);
    return ok;
}

bool Files::WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, bool ownerOnly) {
    bool ok = AtomicWrite(path, reinterpret_cast<const char*>(bytes.data()), bytes.size(), ownerOnly);
    Resources::ForgetFilesAt(path);
    return ok;
}

std::optional<bool> Files::CreateExclusive(const std::string& path, std::string_view bytes, bool ownerOnly) {
    std::string temp = TempNameFor(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0644);
    if (fd < 0) {
        Log::Error("Files: cannot create " + path + ": " + ErrnoText());
        return std::nullopt;
    }
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // Stays empty, meaning failure, unless link() settles it as true or false.
    std::optional<bool> result;
    std::string error = ok ? "" : ErrnoText();
    if (ok) {
        if (::link(temp.c_str(), path.c_str()) == 0) {
            result = true;
            SyncFolderOf(path);
        } else if (errno == EEXIST) {
            // Another writer came first; its file stays untouched and nothing is logged.
            result = false;
        } else {
            error = ErrnoText();
        }
    }
    ::unlink(temp.c_str());
    // The temporary name is already removed; after a successful link the file lives on under path.
    if (result.value_or(false)) Resources::ForgetFilesAt(path);
    if (!result) Log::Error("Files: cannot create " + path + ": " + error);
    return result;
}

std::optional<std::string> Files::SetAside(const std::string& path) {
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + ".damaged-" + std::to_string(n);
        // link() refuses a taken name, so two processes never pick the same one.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            SyncFolderOf(path);
            Resources::ForgetFilesAt(path);
            return aside;
        }
        // Only a taken name leads to the next number: with ".damaged-1" and ".damaged-2" present,
        // the third try makes ".damaged-3". Another error, such as a missing file, would just
        // repeat.
        if (errno != EEXIST) break;
    }
    Log::Error("Files: cannot set " + path + " aside: " + ErrnoText());
    return std::nullopt;
}

bool Files::Delete(const std::string& path) {
    std::error_code ec;
    // Folders are refused first because fs::remove would delete an empty one.
    if (fs::is_directory(path, ec)) {
        Log::Error("Files: cannot delete " + path + ": it is a folder");
        return false;
    }
    // For a missing file, remove returns false but leaves ec clear, so the answer is still true.
    fs::remove(path, ec);
    Resources::ForgetFilesAt(path);
    if (ec) {
        Log::Error("Files: cannot delete " + path + ": " + ec.message());
        return false;
    }
    return true;
}

bool Files::MakeFolder(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    fs::create_directories(path, ec);
    Resources::ForgetFilesAt(path);
    if (ec || !fs::is_directory(path)) {
        Log::Error("Files: cannot create the folder " + path + ": " + (ec ? ec.message() : "not a folder"));
        return false;
    }
    return true;
}

std::vector<std::string> Files::List(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        Log::Error("Files: cannot list " + folder + ": " + ec.message());
        return names;
    }
    for (const auto& entry : it) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Files::ReadResourceText(std::string_view path) {
    // Resources logs the missing or refused path itself.
    return Resources::LoadText(path).value_or("");
}

}  // namespace engine
