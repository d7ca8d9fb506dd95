#pragma once
#include "sdk/Attribution/AttributionConfig.h"
#include "sdk/Attribution/OutboxRecord.h"

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace Sdk::Attribution {

// The durable queue of tracked events: a file with one JSON object per line. An append
// is written and synced to disk before it returns. The file holds at most `capacity`
// events; when full, the oldest is dropped to make room.
class Outbox {
public:
    // $XDG_DATA_HOME/video-levels/attribution_outbox.jsonl, or ~/.local/share/... when unset.
    static std::filesystem::path DefaultFile();
    // Every well-formed record of a file, in file order; none for a missing file.
    static std::vector<OutboxRecord> ReadFile(const std::filesystem::path& file);

    struct LoadResult {
        int kept = 0;
        int damaged = 0;  // lines that were not records, or records beyond the capacity
    };
    struct AppendResult {
        bool durable = false;       // on disk; otherwise kept in memory and rewritten later
        bool droppedOldest = false;
        std::string error;          // why it is not durable
    };

    explicit Outbox(std::filesystem::path file, int capacity = DefaultOutboxCapacity);

    // Reads what earlier runs left. Damaged lines are left out and the file rewritten clean.
    LoadResult Load();
    // Gives the record the next sequence number and stores it.
    AppendResult Append(OutboxRecord record);

    const std::filesystem::path& File() const { return _file; }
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
};

}  // namespace Sdk::Attribution
