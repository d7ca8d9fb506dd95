#pragma once
#include "sdk/Attribution/AttributionConfig.h"
#include "sdk/Attribution/OutboxRecord.h"

#include "engine/core/FileLock.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Sdk::Attribution {

// The durable queue of tracked events: a file with one JSON object per line. An append
// is written and synced to disk before it returns. The file holds at most `capacity`
// events; when full, the oldest is dropped to make room. Only a regular file of at most
// MaxFileBytes is read: a FIFO, a device or a folder in its place is refused (events are
// then kept in memory only, and nothing there is ever written), a larger file is moved
// aside. While its lock ("<file>.lock") is held, temporary files that a killed writer
// left beside it are removed.
class Outbox {
public:
    // $XDG_DATA_HOME/video-levels/attribution_outbox.jsonl, or ~/.local/share/... when unset.
    static std::filesystem::path DefaultFile();
    // Every well-formed record of a file, in file order; none for a missing file.
    static std::vector<OutboxRecord> ReadFile(const std::filesystem::path& file);

    static constexpr std::size_t MaxFileBytes = 16u << 20;

    struct LoadResult {
        int kept = 0;
        int damaged = 0;      // lines that were not records, or records beyond the capacity
        std::string problem;  // why the file was refused or set aside; empty when it read
    };
    struct AppendResult {
        bool durable = false;  // on disk; otherwise kept in memory and rewritten later
        bool droppedOldest = false;
        std::string error;  // why it is not durable
    };

    explicit Outbox(std::filesystem::path file, int capacity = DefaultOutboxCapacity);

    // Reads what earlier runs left. Damaged lines are left out and the file rewritten clean.
    LoadResult Load();
    // Gives the record the next sequence number and stores it.
    AppendResult Append(OutboxRecord record);

    const std::filesystem::path& File() const { return _file; }
    // The file is refused (not a regular file): events stay in memory only.
    bool Refused() const { return _refused; }
    int Count() const { return static_cast<int>(_lines.size()); }
    int Capacity() const { return _capacity; }

private:
    bool AppendLine(const std::string& line, std::string& error);
    bool Rewrite(std::string& error);

    std::filesystem::path _file;
    int _capacity;
    std::deque<std::string> _lines;
    long long _lastSequence = 0;
    bool _fileStale = false;  // the file differs from _lines; the next write rewrites it whole
    bool _refused = false;
    std::unique_ptr<Engine::FileLock> _lock;
};

}  // namespace Sdk::Attribution
