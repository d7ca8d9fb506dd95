/*
 * Holds integer and float preferences in memory and writes them to one JSON file. Load fills the
 * values and decides whether this process may save at all; the setters only mark them dirty. At
 * the end of each frame Save hands the whole document to the writer and ReportWriteOutcome logs
 * changes between failing and working. Several changes in one frame therefore cost one write.
 */
#include "engine/prefs/Preferences.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/platform/UserDataFolder.h"
#include "engine/runtime/Runtime.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace Engine {
namespace {

// A preferences file is a few hundred bytes; anything much larger is not one.
constexpr std::size_t MaxFileBytes = 1 << 20;

std::string ErrnoText(int error) { return std::generic_category().message(error); }

}  // namespace

Preferences::Preferences(FrameLoop& loop, std::filesystem::path file)
    : _loop(loop), _file(std::move(file)), _writer(_file) {
    Load();
    _hook = _loop.AddHook(FramePhase::EndOfFrame, [this] {
        Save();
        ReportWriteOutcome();
    });
}

// The hook goes first, as it captures this object. After a failed last write the values are marked
// dirty again, so Flush submits them even if nothing changed since, and waits for the result.
Preferences::~Preferences() {
    _loop.RemoveHook(_hook);
    if (_writer.LastOutcome().error) _dirty = true;  // one more try before the process ends
    Flush();
    ReportWriteOutcome();
}

Preferences& Preferences::Open(Runtime& runtime, const std::filesystem::path& file) {
    return runtime.AttachNew<Preferences>(runtime.Loop(), file);
}

Preferences& Preferences::Of(Runtime& runtime) {
    if (auto* prefs = runtime.Find<Preferences>()) return *prefs;
    return Open(runtime, DefaultFile());
}

std::filesystem::path Preferences::DefaultFile() { return UserDataFolder() / "prefs.json"; }

// Sorts what it finds into four cases: no file starts empty and may save; an unreadable one turns
// saving off and is left alone; a damaged one is moved aside; one with some bad keys keeps the
// rest. The lock is taken before reading, so that only its holder repairs the file.
void Preferences::Load() {
    struct stat st {};
    if (::stat(_file.c_str(), &st) != 0) {
        // First run; or a file where the folder should be, which the first save reports.
        if (errno == ENOENT || errno == ENOTDIR) return TakeLock();
        return StopSaving(fmt::format("cannot be read ({})", ErrnoText(errno)));
    }
    if (!S_ISREG(st.st_mode)) return StopSaving("is not a regular file");
    TakeLock();
    const RegularFileRead read = ReadRegularFile(_file, MaxFileBytes);
    // A failed read says nothing about the contents, so the file is not treated as damaged. One
    // that is too large goes on to be moved aside.
    if (!read.content && !read.tooLarge) return StopSaving(read.problem);

    std::string reason = fmt::format("{}: {}", _file.string(), read.problem);
    if (read.content) {
        std::vector<std::string> badKeys;
        try {
            _values = PrefsDocument::Parse(*read.content, _file.string(), &badKeys);
            if (!badKeys.empty()) KeepGoodKeys(*read.content, badKeys);
            return;
        } catch (const DataError& e) {
            reason = e.what();
        }
    }
    _values = {};
    if (!_saving) {  // another copy owns the file and deals with it
        Log::Error("preferences file is damaged ({}); started from the defaults", reason);
        return;
    }
    try {
        const std::filesystem::path aside = AtomicFile::MoveAside(_file);
        Log::Error("preferences file is damaged ({}); moved it to {} and started from the defaults", reason,
                   aside.filename().string());
    } catch (const std::system_error& e) {
        Log::Error("preferences file is damaged ({}) and could not be moved aside ({}); started from the defaults",
                   reason, e.code().message());
    }
}

// Copies the text that was parsed, not a fresh read, before the file is rewritten without the bad
// keys. A process that may not save only logs.
void Preferences::KeepGoodKeys(const std::string& content, const std::vector<std::string>& badKeys) {
    const std::string keys = fmt::format("'{}'", fmt::join(badKeys, "', '"));
    if (!_saving) {
        Log::Error("preferences file {}: cannot read {}; kept the other keys", _file.string(), keys);
        return;
    }
    std::string copy;
    try {
        copy = "a copy is kept as " + AtomicFile::CopyAside(_file, content).filename().string();
    } catch (const std::system_error& e) {
        copy = "no copy could be kept: " + e.code().message();
    }
    Log::Error("preferences file {}: cannot read {}; kept the other keys and rewrote the file ({})", _file.string(),
               keys, copy);
    // The file on disk reads well again at once, whatever happens to this run.
    _dirty = true;
    Flush();
}

void Preferences::TakeLock() {
    _lock = AtomicFile::LockForWriting(_file);
    // Only a lock held by another process turns saving off; in any other state this one goes on
    // saving.
    if (_lock->GetState() != FileLock::State::HeldByAnother) return;
    Log::Warning("another copy of the game is using {}; this one plays on without saving", _file.string());
    _saving = false;
}

void Preferences::StopSaving(const std::string& problem) {
    Log::Error("preferences file {} {}; the game plays on from the defaults without saving", _file.string(), problem);
    _saving = false;
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    auto it = _values.ints.find(key);
    return it == _values.ints.end() ? defaultValue : it->second;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
    auto it = _values.floats.find(key);
    return it == _values.floats.end() ? defaultValue : it->second;
}

// A key lives in one map at a time, so setting it as one type removes the other. After
// SetInt("volume", 1), GetFloat("volume", 0.5f) returns 0.5, as there is no conversion.
void Preferences::SetInt(const std::string& key, int value) {
    _values.floats.erase(key);
    _values.ints[key] = value;
    _dirty = true;
}

void Preferences::SetFloat(const std::string& key, float value) {
    _values.ints.erase(key);
    _values.floats[key] = value;
    _dirty = true;
}

bool Preferences::HasKey(const std::string& key) const {
    return _values.ints.count(key) > 0 || _values.floats.count(key) > 0;
}

void Preferences::DeleteKey(const std::string& key) {
    // Deleting an absent key causes no write.
    if (_values.ints.erase(key) + _values.floats.erase(key) > 0) _dirty = true;
}

void Preferences::Save() {
    if (!_dirty || !_saving) return;
    // Cleared on submission, before the outcome is known. Since the whole document is sent each
    // time, the next change also carries values from a write that failed.
    _dirty = false;
    _writer.Submit(_values.Serialize());
}

void Preferences::Flush() {
    Save();
    _writer.Wait();
}

// Logs a failure once, not every frame. If writes fail with the count at 4, recovery is logged
// when the error is gone and the count has passed 4, so a cleared error without a new write is not
// taken for success.
void Preferences::ReportWriteOutcome() {
    const PrefsWriter::Outcome outcome = _writer.LastOutcome();
    if (outcome.error) {
        if (!_reportedFailure) Log::Error("progress is not being saved: {}", *outcome.error);
        _reportedFailure = true;
    } else if (_reportedFailure && outcome.written > _checkedWrites) {
        Log::Info("progress is being saved again to {}", _file.string());
        _reportedFailure = false;
    }
    _checkedWrites = outcome.written;
}

}  // namespace Engine
