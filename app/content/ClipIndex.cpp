#include "app/content/ClipIndex.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

namespace App::Content {
namespace {

std::uint64_t BigEndian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

struct Box {
    std::string type;
    std::uint64_t size = 0;  // bytes, header included
};

// The header of the box at `at`; nothing when it is not a whole box header.
std::optional<Box> BoxAt(std::ifstream& in, std::uint64_t at, std::uint64_t fileSize) {
    std::array<unsigned char, 16> header{};
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(header.data()), 8)) return std::nullopt;
    Box box{std::string(reinterpret_cast<const char*>(header.data() + 4), 4), BigEndian(header.data(), 4)};
    if (box.size == 1) {  // a 64-bit size follows the type
        if (!in.read(reinterpret_cast<char*>(header.data() + 8), 8)) return std::nullopt;
        box.size = BigEndian(header.data() + 8, 8);
        if (box.size < 16) return std::nullopt;
    } else if (box.size == 0) {
        box.size = fileSize - at;  // the last box runs to the end of the file
    } else if (box.size < 8) {
        return std::nullopt;
    }
    return box;
}

}  // namespace

IndexPlace IndexPlaceOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const std::uint64_t fileSize = std::filesystem::file_size(file, ec);
    if (!in || ec) return IndexPlace::Unknown;
    bool picturesSeen = false;
    std::uint64_t at = 0;
    // A file has a handful of top-level boxes; the bound only ends a walk through garbage.
    for (int count = 0; count < 4096 && at + 8 <= fileSize; ++count) {
        const std::optional<Box> box = BoxAt(in, at, fileSize);
        if (!box) return IndexPlace::Unknown;
        if (box->type == "moov") return picturesSeen ? IndexPlace::End : IndexPlace::First;
        if (box->type == "mdat") picturesSeen = true;
        at += box->size;
    }
    return IndexPlace::Unknown;
}

}  // namespace App::Content
