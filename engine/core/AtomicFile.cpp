/*
 * Replaces files whole: Write builds a temporary beside the target and renames it into place, so a
 * reader finds either the old content or the new. PlaceAll does the renaming for files that are
 * already finished. Where flushing is asked for, data goes to disk before the rename and the
 * folder after it. LockForWriting clears the temporaries of writers that died, while MoveAside and
 * CopyAside keep content under a dated name. Failed system calls surface through Fail as
 * std::system_error with the path.
 */
#include "engine/core/AtomicFile.h"

#include <algorithm>

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <system_error>

namespace Engine::AtomicFile {
namespace {

// The default argument reads errno at the call, before building the message can change it.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error = errno) {
    throw std::system_error(error, std::generic_category(), fmt::format("{} {}", what, path.string()));
}

// Closes on every path out, keeping the first error.
class Fd {
public:
    explicit Fd(int fd) : _fd(fd) {}
    ~Fd() {
        if (_fd >= 0) ::close(_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return _fd; }
    // Gives up ownership, so that a caller can close the descriptor itself and check the result.
    // The destructor then skips it; a second close could hit a descriptor that another thread has
    // just been given the same number for.
    int Release() {
        int fd = _fd;
        _fd = -1;
        return fd;
    }

private:
    int _fd;
};

// write may take only part of the data: of 10000 bytes it might accept 4096, and the loop goes on
// with the other 5904. A signal that interrupts it causes a retry. Empty content writes nothing.
void WriteAll(int fd, std::string_view content, const std::filesystem::path& path) {
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write", path);
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
}

// A rename or a new file is an entry in its folder, so the folder needs its own flush to survive a
// power loss. EINVAL is let through, as it means that the file system cannot flush a folder.
void SyncFolder(const std::filesystem::path& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) Fail("cannot open folder", folder);
    if (::fsync(dir.Get()) != 0 && errno != EINVAL) Fail("cannot flush folder", folder);
}

// A bare name such as "a.json" has no parent and yields ".". Missing folders are created, and the
// result is what callers later pass to SyncFolder.
std::filesystem::path EnsureFolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::system_error(ec, fmt::format("cannot create folder {}", folder.string()));
    return folder;
}

// "<file>.tmp-<process>-<n>": two writers of one file, in one process or two, never
// share a temporary file.
std::filesystem::path TemporaryFor(const std::filesystem::path& file) {
    // Shared by all threads of the process. Process 4242 first gets "a.json.tmp-4242-0";
    // RemoveLeftTemporaries looks for the same ".tmp-" part, so the two must change together.
    static std::atomic<unsigned long> counter{0};
    std::filesystem::path temporary = file;
    temporary += fmt::format(".tmp-{}-{}", ::getpid(), counter.fetch_add(1));
    return temporary;
}

// "<file>.damaged-YYYYMMDD-HHMMSS" (local time), with "-2", "-3"... for the attempts after the first.
std::filesystem::path AsideName(const std::filesystem::path& file, int attempt) {
    // Read anew for each attempt, so a retry after the second has turned gets a new stamp but
    // keeps its number.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = fmt::format("{}.damaged-{}", file.string(), stamp);
    return attempt == 1 ? base : fmt::format("{}-{}", base, attempt);
}

}  // namespace

void Write(const std::filesystem::path& file, std::string_view content, unsigned mode, Durability durability) {
    const std::filesystem::path folder = EnsureFolderOf(file);
    const std::filesystem::path temporary = TemporaryFor(file);
    // The temporary lies in the target's folder because rename works only within one file system.
    // O_EXCL refuses a name that already exists. The mode, less the umask, becomes the target's,
    // since the rename brings the new file's permissions along.
    Fd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode)));
    if (fd.Get() < 0) Fail("cannot create", temporary);
    const bool synced = durability == Durability::Synced;
    try {
        WriteAll(fd.Get(), content, temporary);
        // Must come before the rename; otherwise a power loss could leave the real name pointing
        // at content that never reached the disk.
        if (synced && ::fsync(fd.Get()) != 0) Fail("cannot flush", temporary);
        // close can still report a write error, so it is checked while the old file is untouched.
        if (::close(fd.Release()) != 0) Fail("cannot close", temporary);
        if (::rename(temporary.c_str(), file.c_str()) != 0) Fail("cannot replace", file);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // Outside the try because the temporary is gone by now. An error thrown here comes with the
    // new content already in place.
    if (synced) SyncFolder(folder);
}

void Place(const std::filesystem::path& finished, const std::filesystem::path& file) { PlaceAll({{finished, file}}); }

// Moves are made in order and are not undone: if the second of three fails, the first stays, the
// third is not tried, and the error is passed on. With `flushed` the caller vouches that the data
// is on disk already, and only the folders are flushed.
void PlaceAll(const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& moves, bool flushed) {
    std::vector<std::filesystem::path> folders;
    const auto flushFolders = [&] {
        for (const std::filesystem::path& folder : folders) SyncFolder(folder);
    };
    for (const auto& [finished, file] : moves) {
        const std::filesystem::path folder = EnsureFolderOf(file);
        // Files sharing a folder need just one flush of it, done after the renames.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
        try {
            if (!flushed) {
                Fd fd(::open(finished.c_str(), O_RDONLY | O_CLOEXEC));
                if (fd.Get() < 0) Fail("cannot open", finished);
                // Its bytes and length; what else changed (times, a rename) need not wait.
                if (::fdatasync(fd.Get()) != 0) Fail("cannot flush", finished);
            }
            if (::rename(finished.c_str(), file.c_str()) != 0) Fail("cannot replace", file);
        } catch (const std::system_error&) {
            flushFolders();  // what is in place stays there
            throw;
        }
    }
    flushFolders();
}

// Call it only when nobody else is writing the file, as a live writer's temporary looks the same
// as a dead one's. A folder that cannot be opened simply gives an empty loop.
void RemoveLeftTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0 && entry.is_regular_file(ec))
            std::filesystem::remove(entry.path(), ec);
}

// The lock has a file of its own, whose name stays put while Write replaces the target. The object
// is returned even when the lock was not obtained, so the caller must check Held().
std::unique_ptr<FileLock> LockForWriting(const std::filesystem::path& file) {
    std::filesystem::path lockFile = file;
    lockFile += ".lock";
    auto lock = std::make_unique<FileLock>(lockFile);
    // No other process can be writing: temporaries beside the file were left by one that
    // died mid-write.
    if (lock->Held()) RemoveLeftTemporaries(file);
    return lock;
}

// Adds to the file in place, without a temporary, so a crash may leave part of the text. `mode`
// matters only when the file is created.
void Append(const std::filesystem::path& file, const std::string& text, unsigned mode) {
    const std::filesystem::path folder = EnsureFolderOf(file);
    std::error_code ec;
    // Asked before open, which creates the file; only a new name needs the folder flushed.
    const bool existed = std::filesystem::exists(file, ec);
    Fd fd(::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, static_cast<mode_t>(mode)));
    if (fd.Get() < 0) Fail("cannot open", file);
    WriteAll(fd.Get(), text, file);
    if (::fsync(fd.Get()) != 0) Fail("cannot flush", file);
    if (::close(fd.Release()) != 0) Fail("cannot close", file);
    if (!existed) SyncFolder(folder);
}

// Reads until read returns 0 instead of relying on a size, so a file that grows meanwhile is
// handled and an empty one gives an empty string.
std::string Read(const std::filesystem::path& file) {
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) Fail("cannot open", file);
    std::string content;
    char buffer[4096];
    while (true) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot read", file);
        }
        if (n == 0) break;
        content.append(buffer, static_cast<size_t>(n));
    }
    return content;
}

// Tries dated names until one is free and returns it. link fails with EEXIST on a taken name,
// which makes check and claim a single step.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    for (int attempt = 1;; ++attempt) {
        const std::filesystem::path aside = AsideName(file, attempt);
        // link + unlink instead of rename, so an older aside copy is never overwritten.
        if (::link(file.c_str(), aside.c_str()) == 0) {
            if (::unlink(file.c_str()) != 0) Fail("cannot remove", file);
            return aside;
        }
        if (errno == EEXIST) continue;
        if (errno == EPERM || errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP) {
            // File systems without hard links: check, then rename.
            struct stat st {};
            // lstat does not follow links, so even a dangling symbolic link counts as a taken
            // name.
            if (::lstat(aside.c_str(), &st) == 0) continue;
            if (::rename(file.c_str(), aside.c_str()) != 0) Fail("cannot rename", file);
            return aside;
        }
        Fail("cannot move aside", file);
    }
}

// Saves content the caller already holds and leaves the file itself where it is. O_EXCL moves on
// to the next name when one is taken, and 0600 lets only the owner read the copy.
std::filesystem::path CopyAside(const std::filesystem::path& file, const std::string& content) {
    for (int attempt = 1;; ++attempt) {
        const std::filesystem::path aside = AsideName(file, attempt);
        Fd fd(::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd.Get() < 0) {
            if (errno == EEXIST) continue;
            Fail("cannot create", aside);
        }
        WriteAll(fd.Get(), content, aside);
        if (::fsync(fd.Get()) != 0) Fail("cannot flush", aside);
        if (::close(fd.Release()) != 0) Fail("cannot close", aside);
        return aside;
    }
}

}  // namespace Engine::AtomicFile
