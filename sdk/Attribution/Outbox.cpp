#include "sdk/Attribution/Outbox.h"

#include "engine/platform/UserDataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace Sdk::Attribution {
namespace {

constexpr const char* FileName = "attribution_outbox.jsonl";

std::string ErrnoText(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A new or renamed directory entry is durable only once its folder is synced.
bool SyncFolder(const std::filesystem::path& folder, std::string& error) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText("cannot open", folder);
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    if (!ok) error = ErrnoText("cannot sync", folder);
    ::close(fd);
    return ok;
}

bool EnsureFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path Outbox::DefaultFile() { return Engine::UserDataFolder() / FileName; }

std::vector<OutboxRecord> Outbox::ReadFile(const std::filesystem::path& file) {
    std::vector<OutboxRecord> records;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        OutboxRecord record;
        if (OutboxRecord::FromLine(line, record)) records.push_back(std::move(record));
    }
    return records;
}

Outbox::Outbox(std::filesystem::path file, int capacity) : _file(std::move(file)), _capacity(capacity < 1 ? 1 : capacity) {}

Outbox::LoadResult Outbox::Load() {
    LoadResult result;
    _lines.clear();
    _lastSequence = 0;
    std::ifstream in(_file, std::ios::binary);
    if (!in) return result;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A last line without its newline was cut off by a crash mid-write.
    const bool tornTail = !content.empty() && content.back() != '\n';
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        const bool complete = end != std::string::npos;
        std::string line = content.substr(start, complete ? end - start : std::string::npos);
        start = complete ? end + 1 : content.size();
        OutboxRecord record;
        if (!complete || !OutboxRecord::FromLine(line, record)) {
            if (!line.empty()) ++result.damaged;
            continue;
        }
        _lastSequence = std::max(_lastSequence, record.sequence);
        _lines.push_back(record.ToLine());
    }
    while (static_cast<int>(_lines.size()) > _capacity) {
        _lines.pop_front();
        ++result.damaged;
    }
    result.kept = Count();
    if (result.damaged > 0 || tornTail) {
        std::string error;
        if (!Rewrite(error)) _fileStale = true;
    }
    return result;
}

Outbox::AppendResult Outbox::Append(OutboxRecord record) {
    AppendResult result;
    record.sequence = ++_lastSequence;
    std::string line = record.ToLine();
    if (Count() >= _capacity) {
        _lines.pop_front();
        result.droppedOldest = true;
        _fileStale = true;
    }
    _lines.push_back(line);
    if (_fileStale) {
        result.durable = Rewrite(result.error);
    } else {
        result.durable = AppendLine(line, result.error);
        // A half-written line would damage the file: rewrite it whole next time.
        if (!result.durable) _fileStale = true;
    }
    return result;
}

bool Outbox::AppendLine(const std::string& line, std::string& error) {
    const std::filesystem::path folder = _file.parent_path();
    if (!EnsureFolder(folder, error)) return false;
    std::error_code ec;
    const bool existed = std::filesystem::exists(_file, ec);
    int fd = ::open(_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = ErrnoText("cannot open", _file);
        return false;
    }
    bool ok = WriteAll(fd, line + "\n");
    if (!ok) error = ErrnoText("cannot write", _file);
    if (ok && ::fsync(fd) != 0) {
        error = ErrnoText("cannot sync", _file);
        ok = false;
    }
    ::close(fd);
    if (ok && !existed) ok = SyncFolder(folder, error);
    return ok;
}

bool Outbox::Rewrite(std::string& error) {
    const std::filesystem::path folder = _file.parent_path();
    if (!EnsureFolder(folder, error)) return false;
    std::filesystem::path temporary = _file;
    temporary += ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = ErrnoText("cannot open", temporary);
        return false;
    }
    std::string content;
    for (const auto& line : _lines) content += line + "\n";
    bool ok = WriteAll(fd, content);
    if (!ok) error = ErrnoText("cannot write", temporary);
    if (ok && ::fsync(fd) != 0) {
        error = ErrnoText("cannot sync", temporary);
        ok = false;
    }
    ::close(fd);
    if (ok && ::rename(temporary.c_str(), _file.c_str()) != 0) {
        error = ErrnoText("cannot replace", _file);
        ok = false;
    }
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(temporary, ec);
        return false;
    }
    if (!SyncFolder(folder, error)) return false;
    _fileStale = false;
    return true;
}

}  // namespace Sdk::Attribution
