#include "engine/prefs/Preferences.h"

#include "engine/platform/UserDataFolder.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/AtomicFile.h"
#include "engine/runtime/Runtime.h"


#include <system_error>

namespace Engine {

Preferences::Preferences(FrameLoop& loop, std::filesystem::path file)
    : _loop(loop), _file(std::move(file)), _writer(_file) {
    Load();
    _hook = _loop.AddHook(FramePhase::EndOfFrame, [this] {
        Save();
        ReportWriteOutcome();
    });
}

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

void Preferences::Load() {
    std::string reason;
    try {
        _values = PrefsDocument::Parse(AtomicFile::Read(_file));
        return;
    } catch (const std::system_error& e) {
        // First run; or a file where the folder should be, which the first save reports.
        if (e.code() == std::errc::no_such_file_or_directory || e.code() == std::errc::not_a_directory) return;
        reason = e.code().message();
    } catch (const PrefsFormatError& e) {
        reason = e.what();
    }
    _values = {};
    try {
        const std::filesystem::path aside = AtomicFile::MoveAside(_file);
        Log::Error("preferences file {} is damaged ({}); moved it to {} and started from the defaults", _file.string(),
                   reason, aside.filename().string());
    } catch (const std::system_error& e) {
        Log::Error("preferences file {} is damaged ({}) and could not be moved aside ({}); started from the defaults",
                   _file.string(), reason, e.code().message());
    }
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    auto it = _values.ints.find(key);
    return it == _values.ints.end() ? defaultValue : it->second;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
    auto it = _values.floats.find(key);
    return it == _values.floats.end() ? defaultValue : it->second;
}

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
    if (_values.ints.erase(key) + _values.floats.erase(key) > 0) _dirty = true;
}

void Preferences::Save() {
    if (!_dirty) return;
    _dirty = false;
    _writer.Submit(_values.Serialize());
}

void Preferences::Flush() {
    Save();
    _writer.Wait();
}

void Preferences::ReportWriteOutcome() {
    const PrefsWriter::Outcome outcome = _writer.LastOutcome();
    if (outcome.error) {
        if (!_reportedFailure)
            Log::Error("progress is not being saved: {}", *outcome.error);
        _reportedFailure = true;
    } else if (_reportedFailure && outcome.written > _checkedWrites) {
        Log::Info("progress is being saved again to {}", _file.string());
        _reportedFailure = false;
    }
    _checkedWrites = outcome.written;
}

}  // namespace Engine
