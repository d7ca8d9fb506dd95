/*
 * Computes message digests through an OpenSSL context that each Digest owns, and renders bytes as
 * hexadecimal. The static helpers all take the same path: construct, feed with Update, collect
 * with Finish. A context is always left initialised after a successful Finish, so one object can
 * serve several digests in turn.
 */
#include "engine/core/Digest.h"

#include "engine/core/Errors.h"

#include <openssl/evp.h>

#include <cerrno>
#include <fstream>
#include <system_error>

namespace Engine {

struct Digest::Context {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const EVP_MD* md = nullptr;
    ~Context() { EVP_MD_CTX_free(ctx); }
};

// The context is already a complete member when a throw leaves this body, so it is freed even
// though ~Digest does not run then.
Digest::Digest(std::string_view algorithm) : _context(std::make_unique<Context>()) {
    const std::string name(algorithm);
    const EVP_MD* md = EVP_get_digestbyname(name.c_str());
    if (!md) throw NotSupportedError(fmt::format("unknown digest algorithm '{}'", name));
    // Kept so that Finish can restart with the same algorithm.
    _context->md = md;
    if (!_context->ctx || EVP_DigestInit_ex(_context->ctx, md, nullptr) != 1)
        throw InvalidOperationError(fmt::format("cannot start a {} digest", name));
}

// Defined here because the unique_ptr needs the complete Context to delete it.
Digest::~Digest() = default;

void Digest::Update(std::span<const std::uint8_t> bytes) {
    if (EVP_DigestUpdate(_context->ctx, bytes.data(), bytes.size()) != 1)
        throw InvalidOperationError("digest update failed");
}

void Digest::Update(std::string_view text) {
    Update(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::uint8_t> Digest::Finish() {
    std::vector<std::uint8_t> out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    // Finalising ends the context's run; the second call readies it for the next Update.
    if (EVP_DigestFinal_ex(_context->ctx, out.data(), &length) != 1 ||
        EVP_DigestInit_ex(_context->ctx, _context->md, nullptr) != 1)
        throw InvalidOperationError("digest final failed");
    // The buffer has room for the largest digest; SHA256, for example, leaves 32 bytes.
    out.resize(length);
    return out;
}

std::vector<std::uint8_t> Digest::Of(std::string_view algorithm, std::span<const std::uint8_t> bytes) {
    Digest digest(algorithm);
    digest.Update(bytes);
    return digest.Finish();
}

std::vector<std::uint8_t> Digest::Of(std::string_view algorithm, std::string_view text) {
    Digest digest(algorithm);
    digest.Update(text);
    return digest.Finish();
}

std::vector<std::uint8_t> Digest::OfFile(std::string_view algorithm, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::system_error(errno, std::generic_category(), "cannot read " + file.string());
    Digest digest(algorithm);
    char buffer[1 << 16];
    // The last, short read fails but still delivers bytes, hence the gcount test: a file of 70000
    // bytes comes as 65536, then 4464, and the next read yields 0 and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        digest.Update(std::string_view(buffer, static_cast<size_t>(in.gcount())));
    // The loop also ends on an I/O error, which must not pass for the end of the file.
    if (in.bad()) throw std::system_error(EIO, std::generic_category(), "cannot read " + file.string());
    return digest.Finish();
}

namespace {
std::string ToHex(std::span<const std::uint8_t> bytes, const char* digits) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High half first: 0x3c becomes '3', then 'c'.
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0xf]);
    }
    return text;
}
}  // namespace

std::string ToHexUpper(std::span<const std::uint8_t> bytes) { return ToHex(bytes, "0123456789ABCDEF"); }
std::string ToHexLower(std::span<const std::uint8_t> bytes) { return ToHex(bytes, "0123456789abcdef"); }

}  // namespace Engine
