/*
 * Converts between bytes and padded Base64 text with OpenSSL's block functions, which write into
 * buffers sized here beforehand and then cut to the real length.
 */
#include "engine/core/Base64.h"

#include "engine/core/Errors.h"

#include <openssl/evp.h>

namespace Engine::Base64 {

std::string Encode(std::span<const std::uint8_t> bytes) {
    // Four characters for each started group of three bytes: 4 bytes give 4 * (6 / 3) = 8. The NUL
    // that EVP_EncodeBlock appends lands on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

std::vector<std::uint8_t> Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw ArgumentError("the text is not Base64: its length is not a multiple of 4", "text");
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    const int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0) throw ArgumentError("the text is not Base64", "text");
    // EVP_DecodeBlock counts the padding as zero bytes.
    size_t padding = 0;
    // "TQ==" decodes to 3 bytes; its padding of 2 leaves 1.
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    bytes.resize(static_cast<size_t>(written) - padding);
    return bytes;
}

}  // namespace Engine::Base64
