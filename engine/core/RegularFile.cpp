/*
 * Reads a whole regular file into memory up to a size limit, and reports failures in the result's
 * flags and problem text instead of throwing for them. The file is opened first and then examined
 * through its descriptor, so the kind and size checked belong to the very file that is read.
 */
#include "engine/core/RegularFile.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Engine {
namespace {

std::string KindProblem(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

}  // namespace

// Uses the largest unit that divides the size exactly, so nothing is rounded: 2097152 gives "2
// MiB", 1572864 gives "1536 KiB" and 1500 gives "1500 bytes".
std::string ByteSizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return fmt::format("{} MiB", bytes >> 20);
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return fmt::format("{} KiB", bytes >> 10);
    return fmt::format("{} bytes", bytes);
}

RegularFileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
    RegularFileRead read;
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang here before its kind could
    // be checked; O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        read.missing = errno == ENOENT;
        read.problem =
            read.missing ? "not found" : fmt::format("cannot be read ({})", std::generic_category().message(errno));
        return read;
    }
    const std::string tooLarge = "is larger than " + ByteSizeText(maxBytes);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        read.problem = fmt::format("cannot be read ({})", std::generic_category().message(errno));
    } else if (!S_ISREG(st.st_mode)) {
        read.notRegular = true;
        read.problem = KindProblem(st.st_mode);
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        read.tooLarge = true;
        read.problem = tooLarge;
    } else {
        std::string content;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                read.problem = fmt::format("cannot be read ({})", std::generic_category().message(errno));
                break;
            }
            if (n == 0) {
                // Content is handed over only at end of file, so a failed or oversized read passes
                // on no partial data.
                read.content = std::move(content);
                break;
            }
            content.append(buffer, static_cast<size_t>(n));
            if (content.size() > maxBytes) {  // it grew while being read
                read.tooLarge = true;
                read.problem = tooLarge;
                break;
            }
        }
    }
    ::close(fd);
    return read;
}

}  // namespace Engine
