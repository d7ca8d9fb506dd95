#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A message digest over OpenSSL's EVP interface, fed in pieces.
// Algorithms by OpenSSL's name: "MD5", "SHA1", "SHA256", "SHA512", ...
class Digest {
public:
    // NotSupportedError for a name OpenSSL does not know.
    explicit Digest(std::string_view algorithm);
    ~Digest();
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;

    void Update(std::span<const std::uint8_t> bytes);
    void Update(std::string_view text);
    // The digest of everything fed so far; the next Update starts a new digest.
    std::vector<std::uint8_t> Finish();

    static std::vector<std::uint8_t> Of(std::string_view algorithm, std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> Of(std::string_view algorithm, std::string_view text);
    // The digest of a whole file; std::system_error when it cannot be read.
    static std::vector<std::uint8_t> OfFile(std::string_view algorithm, const std::filesystem::path& file);

private:
    struct Context;
    std::unique_ptr<Context> _context;
};

// Two hexadecimal digits a byte, no separators.
std::string ToHexUpper(std::span<const std::uint8_t> bytes);
std::string ToHexLower(std::span<const std::uint8_t> bytes);

}  // namespace Engine
