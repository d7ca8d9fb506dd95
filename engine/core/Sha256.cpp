/*
 * Computes digests through OpenSSL: the constructor starts one, Update feeds it, and Finish writes
 * the result as text and restarts the same context. OfFile sends a file down this path in 64 KiB
 * pieces, so memory use does not grow with the file.
 */
#include "engine/core/Sha256.h"

#include <openssl/evp.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace Engine {

struct Sha256::Context {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(md); }
};

Sha256::Sha256() : _context(std::make_unique<Context>()) {
    if (!_context->md || EVP_DigestInit_ex(_context->md, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("cannot start a SHA-256 digest");
}

Sha256::~Sha256() = default;

void Sha256::Update(std::string_view bytes) { EVP_DigestUpdate(_context->md, bytes.data(), bytes.size()); }

std::string Sha256::Finish() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(_context->md, digest, &length);
    EVP_DigestInit_ex(_context->md, EVP_sha256(), nullptr);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned i = 0; i < length; ++i) {
        // The high four bits come first: the byte 0xA7 becomes "a7".
        text += Hex[digest[i] >> 4];
        text += Hex[digest[i] & 15];
    }
    return text;
}

std::string Sha256::OfFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::system_error(errno, std::generic_category(), "cannot read " + file.string());
    Sha256 digest;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) digest.Update({buffer, static_cast<size_t>(in.gcount())});
    // The loop stops alike at the end of the file and on a read error; without this test a partly
    // read file would yield a digest.
    if (in.bad()) throw std::system_error(EIO, std::generic_category(), "cannot read " + file.string());
    return digest.Finish();
}

}  // namespace Engine
