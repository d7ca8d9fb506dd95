/*
 * Keeps a bounded queue of event lines in memory and mirrors it to a file. Load fills the queue
 * and takes the write lock; it has to run before Append for numbering to carry on from earlier
 * runs. Append normally adds one line to the file, and writes the whole queue anew when the file
 * no longer matches it. With a refused file the queue still works, but in memory alone.
 */
#include "sdk/Attribution/Outbox.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/RegularFile.h"
#include "engine/platform/UserDataFolder.h"

#include <fmt/format.h>

#include <sstream>
#include <system_error>

namespace Sdk::Attribution {
namespace {

constexpr const char* FileName = "attribution_outbox.jsonl";

}  // namespace

std::filesystem::path Outbox::DefaultFile() { return Engine::UserDataFolder() / FileName; }

// Takes no lock and leaves the file as it is, unlike Load; damaged lines are skipped without being
// counted.
std::vector<OutboxRecord> Outbox::ReadFile(const std::filesystem::path& file) {
    std::vector<OutboxRecord> records;
    const Engine::RegularFileRead read = Engine::ReadRegularFile(file, MaxFileBytes);
    if (!read.content) return records;
    std::istringstream in(*read.content);
    std::string line;
    while (std::getline(in, line)) {
        OutboxRecord record;
        if (OutboxRecord::FromLine(line, record)) records.push_back(std::move(record));
    }
    return records;
}

// A capacity below 1 becomes 1, so there is room for at least the event being appended.
Outbox::Outbox(std::filesystem::path file, int capacity)
    : _file(std::move(file)), _capacity(capacity < 1 ? 1 : capacity) {}

Outbox::LoadResult Outbox::Load() {
    LoadResult result;
    _lines.clear();
    _lastSequence = 0;
    _refused = false;
    const Engine::RegularFileRead read = Engine::ReadRegularFile(_file, MaxFileBytes);
    if (read.notRegular) {
        _refused = true;
        result.problem = read.problem;
        return result;
    }
    // Kept in a member, so the lock outlives Load and covers the later appends as well.
    _lock = Engine::AtomicFile::LockForWriting(_file);
    if (read.tooLarge) {
        try {
            result.problem = fmt::format("{}; moved it to {}", read.problem,
                                         Engine::AtomicFile::MoveAside(_file).filename().string());
        } catch (const std::system_error& e) {
            result.problem = fmt::format("{} and could not be moved aside ({}); it is not written", read.problem,
                                         e.code().message());
            _refused = true;
        }
        return result;
    }
    if (!read.content) return result;  // none yet, or a folder still to be made
    const std::string& content = *read.content;
    // A last line without its newline was cut off by a crash mid-write.
    const bool tornTail = !content.empty() && content.back() != '\n';
    size_t start = 0;
    // For the content "A\nB" the first pass takes A and moves start to 2. The second finds no
    // newline, so B counts as damaged even if it would parse. Blank lines are dropped uncounted.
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
        // The maximum rather than the last value, so numbering goes on above every record read
        // even if the lines are out of order.
        _lastSequence = std::max(_lastSequence, record.sequence);
        // Serialized again instead of copied, so a field that FromLine does not read is gone after
        // the next rewrite.
        _lines.push_back(record.ToLine());
    }
    while (static_cast<int>(_lines.size()) > _capacity) {
        _lines.pop_front();
        ++result.damaged;
    }
    result.kept = Count();
    if (result.damaged > 0 || tornTail) {
        std::string error;
        // If this write fails, the flag makes the next Append write the whole queue.
        if (!Rewrite(error)) _fileStale = true;
    }
    return result;
}

Outbox::AppendResult Outbox::Append(OutboxRecord record) {
    AppendResult result;
    record.sequence = ++_lastSequence;
    if (_refused) result.error = "the outbox file is refused";
    std::string line = record.ToLine();
    // With capacity 3 and events 5, 6 and 7 queued, appending 8 leaves 6, 7 and 8. Adding a line
    // cannot remove one from the front of the file, so a full queue costs a whole rewrite per
    // event.
    if (Count() >= _capacity) {
        _lines.pop_front();
        result.droppedOldest = true;
        _fileStale = true;
    }
    _lines.push_back(line);
    if (_refused) return result;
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
    try {
        Engine::AtomicFile::Append(_file, line + "\n", 0600);
        return true;
    } catch (const std::system_error& e) {
        error = e.what();
        return false;
    }
}

bool Outbox::Rewrite(std::string& error) {
    std::string content;
    for (const auto& line : _lines) content += line + "\n";
    try {
        Engine::AtomicFile::Write(_file, content, 0600);
    } catch (const std::system_error& e) {
        error = e.what();
        return false;
    }
    // Cleared only after the write succeeded; a failure leaves the flag set and the next Append
    // tries again.
    _fileStale = false;
    return true;
}

}  // namespace Sdk::Attribution
