#pragma once
#include "engine/core/FileLock.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::AtomicFile {

// Replaces `file` with `content` so that a crash at any moment leaves either the old
// or the new complete file: writes a temporary file of its own beside it
// ("<file>.tmp-<process>-<n>"), flushes it to disk, renames it over `file`, then flushes
// the folder so the rename itself is durable. Creates the folder if needed. Fails with
// std::system_error saying which step failed. Writers never share a temporary file; the
// last rename wins.
// `mode`: the permissions of a new file (0600 for what only the user may read).
// Unsynced skips both flushes: the file is still whole or absent, but a crash may undo
// the replacement (for notes that only save work, where a flush would hold up more).
enum class Durability {
    Synced,
    Unsynced
};
void Write(const std::filesystem::path& file, std::string_view content, unsigned mode = 0644,
           Durability durability = Durability::Synced);

// Puts a finished file of the same file system in place of `file`, replacing it at once:
// flushes it to disk, renames it, then flushes the folder. Creates the folder if needed.
// Fails with std::system_error.
void Place(const std::filesystem::path& finished, const std::filesystem::path& file);
// Places several finished files of the same file system as Place does, in the order
// given, each flushed before its rename, with one flush of each folder at the end (a
// batch of clips costs one folder flush, not one a clip; a file flushed beforehand costs
// next to nothing here). Fails with std::system_error
// at the first that cannot be placed; those before it are in place.
// `flushed`: the caller has flushed every file's bytes already (off this thread, say), so
// only the renames and the folders remain.
void PlaceAll(const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& moves, bool flushed = false);

// Removes the temporary files that Write left beside `file` when its process died mid-way.
// Only while no other process can be writing `file` (holding its lock).
void RemoveLeftTemporaries(const std::filesystem::path& file);
// Takes the lock of `file`, "<file>.lock" (the file itself cannot carry it, since every
// Write replaces it), not waiting; holding it, removes the left temporaries.
std::unique_ptr<FileLock> LockForWriting(const std::filesystem::path& file);

// Appends `text` to `file` and flushes it to disk before returning; a new file's folder
// is flushed too, so the file itself survives a crash. Creates the folder if needed.
// Fails with std::system_error. A failure may leave part of `text` at the end of the file.
void Append(const std::filesystem::path& file, const std::string& text, unsigned mode = 0644);

// The whole file. Fails with std::system_error; a missing file is errc::no_such_file_or_directory.
std::string Read(const std::filesystem::path& file);

// Renames `file` to "<file>.damaged-YYYYMMDD-HHMMSS" (local time; "-2", "-3"... if
// taken) and returns the new path. Fails with std::system_error.
std::filesystem::path MoveAside(const std::filesystem::path& file);
// Writes `content` (what was read from `file`) to a new aside file named like MoveAside's,
// leaving `file` in place, and returns its path. Fails with std::system_error.
std::filesystem::path CopyAside(const std::filesystem::path& file, const std::string& content);

}  // namespace Engine::AtomicFile
