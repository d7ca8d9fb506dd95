#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// A SHA-256 digest fed piece by piece, for data that arrives or is read in parts.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Update(std::string_view bytes);
    // Lower-case hexadecimal, as sha256sum writes it. Ends the digest; Update afterwards
    // starts a new one.
    std::string Finish();

    // The digest of a whole file; fails with std::system_error if it cannot be read.
    static std::string OfFile(const std::filesystem::path& file);

private:
    struct Context;
    std::unique_ptr<Context> _context;
};

}  // namespace Engine
