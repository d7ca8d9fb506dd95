#pragma once
#include "engine/loop/FrameLoop.h"
#include "engine/prefs/PrefsDocument.h"
#include "engine/core/FileLock.h"
#include "engine/prefs/PrefsWriter.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Runtime;

// The persistent key-value store: integers and floats under string keys, with a default
// for absent keys, kept in one JSON file. Reads happen once, when the store is made;
// changes are handed to a background writer at the end of the frame in which they were
// made and at quit, so a frame never waits for the disk.
//
// A damaged file (not JSON, not an object of sections, larger than 1 MiB) is moved aside
// under a name that tells when, the defaults are used and one error line says so. Keys
// whose values do not read are dropped and named in one line; the other keys are kept, a
// copy of the file is set aside and the cleaned file is written back at once. A path that
// is not a regular file (a folder, a FIFO, a device) or cannot be read is never read or
// moved: one line says so and nothing is saved. Neither is anything saved while another
// copy of the game holds the file's lock (FileLock on "<file>.lock"). When the file cannot be written,
// the game goes on and one error line says that progress is not being saved (again only
// after a later save has succeeded).
class Preferences {
public:
    Preferences(FrameLoop& loop, std::filesystem::path file);
    // Saves what changed and waits for the write to finish.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Attaches a store on `file` to the runtime. Fails with InvalidOperationError when
    // the runtime has one already.
    static Preferences& Open(Runtime& runtime, const std::filesystem::path& file);
    // The runtime's store; one on DefaultFile() is attached on first use.
    static Preferences& Of(Runtime& runtime);
    // $XDG_DATA_HOME/video-levels/prefs.json, else ~/.local/share/video-levels/prefs.json.
    static std::filesystem::path DefaultFile();

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);

    // Hands the current contents to the writer now if anything changed.
    void Save();
    // Save(), then blocks until the file is written (or the write failed).
    void Flush();
    // Blocks until what was handed to the writer is written (or failed); saves nothing new.
    void WaitForWrites() { _writer.Wait(); }

    const std::filesystem::path& File() const { return _file; }
    // False when this store never writes its file (see above).
    bool Saving() const { return _saving; }
    // Contents written to disk by this store so far.
    long long SavesWritten() const { return _writer.LastOutcome().written; }

private:
    void Load();
    void KeepGoodKeys(const std::string& content, const std::vector<std::string>& badKeys);
    void TakeLock();
    void StopSaving(const std::string& problem);
    void ReportWriteOutcome();

    FrameLoop& _loop;
    const std::filesystem::path _file;
    PrefsDocument _values;
    bool _dirty = false;
    bool _saving = true;
    std::unique_ptr<FileLock> _lock;  // held while this store may save
    bool _reportedFailure = false;
    long long _checkedWrites = 0;
    PrefsWriter _writer;
    FrameLoop::HookId _hook = 0;
};

}  // namespace Engine
