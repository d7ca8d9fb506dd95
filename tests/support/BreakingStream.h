#pragma once
#include "support/LocalHttpServer.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace TestSupport {

// Serves a clip; the first answer breaks off half-way through its bytes, as a dropped
// connection does, and every later one is whole.
class BreakingStream {
public:
    // `moreRoutes` adds the server's other routes before it starts.
    explicit BreakingStream(const std::string& clip, const std::function<void(httplib::Server&)>& moreRoutes = {}) {
        std::ifstream in(clip, std::ios::binary);
        _bytes.assign(std::istreambuf_iterator<char>(in), {});
        _server.Routes().Get("/level.mp4", [this](const httplib::Request&, httplib::Response& res) {
            const size_t served = _requests++ == 0 ? _bytes.size() / 2 : _bytes.size();
            res.set_content_provider(_bytes.size(), "video/mp4",
                                     [this, served](size_t offset, size_t length, httplib::DataSink& sink) {
                                         if (offset >= served) return false;  // drops the connection
                                         sink.write(_bytes.data() + offset, std::min(length, served - offset));
                                         return true;
                                     });
        });
        if (moreRoutes) moreRoutes(_server.Routes());
        _server.Start();
    }
    std::string ServerUrl(const std::string& path) const { return _server.Url(path); }
    std::string Url() const { return _server.Url("/level.mp4"); }
    int Requests() const { return _requests; }

private:
    std::string _bytes;
    std::atomic<int> _requests{0};
    TestSupport::LocalHttpServer _server;
};

}  // namespace TestSupport
