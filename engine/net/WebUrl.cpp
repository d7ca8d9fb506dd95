/*
 * Decides whether an address may be fetched and gives back libcurl's own rendering of it. Check
 * tests the raw text first and parses only what passes; HostOf relies on that verdict, then parses
 * again for the host. Printable does no parsing, so it also takes addresses that Check refuses.
 */
#include "engine/net/WebUrl.h"

#include <curl/curl.h>

#include <memory>

namespace Engine::WebUrl {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using UrlText = std::unique_ptr<char, TextDeleter>;

// Null when the URL lacks the part; otherwise the caller owns libcurl's copy of it.
UrlText Part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return nullptr;
    return UrlText(text);
}

// `rc` is set before the handle is tested, so a failed allocation is not taken for success.
// Unsupported schemes still parse, which lets Check name them in its refusal.
std::unique_ptr<CURLU, UrlDeleter> Parsed(std::string_view address, CURLUcode& rc) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    rc = CURLUE_OUT_OF_MEMORY;
    if (!url) return nullptr;
    // Bytes outside ASCII (a Latin-1 letter in a link) are sent percent-encoded.
    rc = curl_url_set(url.get(), CURLUPART_URL, std::string(address).c_str(),
                      CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE);
    return rc == CURLUE_OK ? std::move(url) : nullptr;
}

}  // namespace

std::string HostOf(std::string_view address) {
    if (!Check(address).url) return {};
    CURLUcode rc;
    const auto url = Parsed(address, rc);
    const UrlText host = url ? Part(url.get(), CURLUPART_HOST) : nullptr;
    return host ? host.get() : "";
}

Checked Check(std::string_view address) {
    for (unsigned char c : address)
        // Spaces and control characters would end up in the request line.
        if (c <= 0x20 || c == 0x7f) return {std::nullopt, "address contains a space or a control character"};
    // The first colon must end the scheme: "localhost:8080/x" has one, but "80" follows instead of
    // "//", so it is refused as not absolute.
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) return {std::nullopt, "address has no scheme"};
    // libcurl reads "http:/x" as "http://x/"; the engine fetches only what was written whole.
    if (address.substr(colon + 1, 2) != "//") return {std::nullopt, "address is not absolute"};

    CURLUcode rc;
    const auto url = Parsed(address, rc);
    if (rc == CURLUE_NO_HOST) return {std::nullopt, "address has no host"};
    // Must return before any part is read, since `url` is null on every parse error.
    if (rc != CURLUE_OK) return {std::nullopt, std::string("address is malformed: ") + curl_url_strerror(rc)};
    const UrlText scheme = Part(url.get(), CURLUPART_SCHEME);
    const std::string name = scheme ? scheme.get() : "";
    if (name != "http" && name != "https")
        return {std::nullopt, "scheme '" + name + "' is not allowed (only http and https)"};
    const UrlText whole = Part(url.get(), CURLUPART_URL);
    if (!whole) return {std::nullopt, "address has no host"};
    return {std::string(whole.get()), {}};
}

std::string Printable(std::string_view address) {
    std::string text(address);
    // Replaces byte for byte, so the length stays: a line feed turns into "?", while spaces and
    // bytes from 0x80 up are kept.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

}  // namespace Engine::WebUrl
