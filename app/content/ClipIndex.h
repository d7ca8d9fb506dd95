#pragma once
#include <filesystem>

namespace App::Content {

// Where an MP4 file keeps its index (the "moov" box that says where every frame is): in
// front of the pictures, so that a player can start while the rest still downloads, or
// after them, so that it needs the end of the file first (a server that answers range
// requests, or the whole download).
enum class IndexPlace { First, End, Unknown };

// Reads the file's top-level boxes; Unknown when it is not an MP4 file or has no index.
IndexPlace IndexPlaceOf(const std::filesystem::path& file);

}  // namespace App::Content
