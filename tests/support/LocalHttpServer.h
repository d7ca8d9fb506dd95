#pragma once
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

// An HTTP server on 127.0.0.1 at a free port, for tests. Add routes through Routes(),
// then Start(); it stops when destroyed.
class LocalHttpServer {
public:
    LocalHttpServer() {
        // One request a connection, so that stopping never waits for an idle client.
        _server.set_keep_alive_max_count(1);
        _port = _server.bind_to_any_port("127.0.0.1");
    }
    ~LocalHttpServer() {
        _server.stop();
        if (_thread.joinable()) _thread.join();
    }

    httplib::Server& Routes() { return _server; }
    void Start() {
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    int Port() const { return _port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

    // Serves a file's bytes, with range requests (a player seeks in them).
    void ServeFile(const std::string& path, const std::string& file, const std::string& type = "video/mp4") {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string body = bytes.str();
        _server.Get(path,
                    [body, type](const httplib::Request&, httplib::Response& res) { res.set_content(body, type); });
    }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

// A listening TCP socket on 127.0.0.1 at a free port; sets `port`.
inline int ListenOnLoopback(int& port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(socket, 16);
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return socket;
}

// A TCP port on 127.0.0.1 that accepts connections and never answers; it counts them.
// As a canary it shows that nothing connected.
class SilentListener {
public:
    SilentListener() {
        _socket = ListenOnLoopback(_port);
        _thread = std::thread([this] {
            for (;;) {
                const int client = ::accept(_socket, nullptr, nullptr);
                if (client < 0) return;
                std::lock_guard lock(_mutex);
                if (_stopping) {
                    ::close(client);
                    return;
                }
                _clients.push_back(client);
                ++_accepted;
            }
        });
    }
    ~SilentListener() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        ::shutdown(_socket, SHUT_RDWR);
        ::close(_socket);
        _thread.join();
        for (int client : _clients) ::close(client);
    }

    int Port() const { return _port; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(_port); }
    int Accepted() const { return _accepted.load(); }

private:
    int _socket = -1;
    int _port = 0;
    std::thread _thread;
    std::mutex _mutex;
    bool _stopping = false;
    std::vector<int> _clients;
    std::atomic<int> _accepted{0};
};

}  // namespace TestSupport
