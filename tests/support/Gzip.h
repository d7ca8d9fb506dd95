/*
 * Compresses a whole in-memory buffer with a single zlib deflate pass and throws if zlib fails.
 */
#pragma once
#include <zlib.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace TestSupport {

// `bytes` in the gzip format, as a server that compresses its answers sends them.
inline std::string Gzip(std::string_view bytes) {
    z_stream stream{};
    // Window bits 15 is the full 32 KiB window; adding 16 selects a gzip wrapper instead of
    // zlib's.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // The worst-case size lets one Z_FINISH call complete.
    std::string packed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    const int rc = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    // Checked after deflateEnd, so throwing leaks no zlib state.
    if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
    return packed;
}

}  // namespace TestSupport
