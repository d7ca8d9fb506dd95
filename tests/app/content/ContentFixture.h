#pragma once
#include "app/content/CheckCommand.h"
#include "app/content/PullCommand.h"
#include "engine/core/Digest.h"
#include "engine/core/Log.h"
#include "game/Scripts/ProcessState.h"
#include "support/LocalHttpServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace ContentTests {

// Binary mode keeps the clip bytes unchanged. A file that cannot be opened reads as an empty
// string rather than failing.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline std::string TestClip(const std::string& name) {
    return ReadFile(std::string(VL_TEST_DATA_DIR) + "/" + name + ".mp4");
}

// A test clip whose bytes are flipped at `count` places two thirds into its pictures:
// damage inside a later picture, which the decoder conceals.
inline std::string DamagedBytes(const std::string& clip, int count = 8) {
    std::string bytes = clip;
    const size_t pictures = bytes.find("mdat");
    const size_t at = pictures + (bytes.size() - pictures) * 2 / 3;
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>(~bytes[at + i]);
    return bytes;
}

// A test clip rewritten by the ffmpeg tool without re-encoding: `arguments` between the
// input and the output (stream copies only, so the pictures stay the committed ones).
inline std::string Remuxed(const std::filesystem::path& folder, const std::string& clip, const std::string& arguments) {
    const std::filesystem::path out = folder / ("remuxed-" + clip + ".mp4");
    const std::string input = std::string(VL_TEST_DATA_DIR) + "/" + clip + ".mp4";
    const std::string command = "ffmpeg -v error -y -i '" + input + "' " + arguments + " '" + out.string() + "'";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "the ffmpeg tool failed: " << command;
    return ReadFile(out);
}

inline std::string Sha256Of(const std::string& bytes) {
    return Engine::ToHexLower(Engine::Digest::Of("SHA256", std::string_view(bytes)));
}

// What the test server saw of one request.
struct SeenRequest {
    std::string path;
    std::string range;        // the Range header, if any
    std::string ifNoneMatch;  // the If-None-Match header, if any
    // The value at the moment Note is called. The handlers set it themselves only for 404 and 304,
    // so tests should not expect 200 here for a normal answer.
    int status = 0;
    // Passed in by the handler that builds the answer, not measured on the connection.
    std::size_t bodyBytes = 0;  // body bytes the answer carried
};

// A level-list spreadsheet and its clips on 127.0.0.1, and a resource folder to pull
// into. Clips are served with an entity tag and answer conditional requests.
class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetConsoleEnabled(false);
        Scripts::ResetProcessState();
        std::filesystem::create_directories(Resources());
        auto& routes = server.Routes();
        routes.Get("/spreadsheets/d/LEVELS/export", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            res.set_content(listText, "text/csv");
            Note(req, res, listText.size());
        });
        routes.Get(R"(/clips/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            auto it = clips.find(req.matches[1]);
            if (it == clips.end()) {
                res.status = 404;
                Note(req, res, 0);
                return;
            }
            const Clip& clip = it->second;
            res.set_header("ETag", clip.etag);
            if (req.get_header_value("If-None-Match") == clip.etag) {
                res.status = 304;
                Note(req, res, 0);
                return;
            }
            res.set_content(clip.bytes, clip.type);
            Note(req, res, clip.bytes.size());
        });
        server.Start();
        config = Folder() / "config.json";
        std::ofstream(config) << "{\"ConfigUrl\": \"" << server.Url("/spreadsheets/d/LEVELS/edit?usp=sharing")
                              << "\", \"SpreadsheetServiceAddress\": \"" << server.Url("")
                              << "\", \"VideoLinkHost\": \"127.0.0.1\"}";
    }
    void TearDown() override { Scripts::ResetProcessState(); }

    const std::filesystem::path& Folder() const { return _folder.Path(); }
    std::filesystem::path Resources() const { return _folder / "resources"; }
    std::filesystem::path Clips() const { return Resources() / "Balance"; }

    // The link of a served clip as a share link in the list ("...?dl=0"; the loader makes it "?dl=1").
    std::string Link(const std::string& name) const { return server.Url("/clips/" + name + "?dl=0"); }

    // The list holds these lines after a header row; each is a link, or any text.
    void SetList(const std::vector<std::string>& lines) {
        std::lock_guard lock(mutex);
        // Lines end in CR LF, and the first is a header that holds no link.
        listText = "video\r\n";
        for (const auto& line : lines) listText += line + "\r\n";
    }
    void SetClip(const std::string& name, std::string bytes, std::string type = "video/mp4") {
        std::lock_guard lock(mutex);
        Clip& clip = clips[name];
        // The tag comes from the content: the same bytes give the same tag and changed bytes a new
        // one, which is what makes conditional requests work. It must be computed before the next
        // line moves `bytes` away.
        clip.etag = "\"" + Sha256Of(bytes).substr(0, 16) + "\"";
        clip.bytes = std::move(bytes);
        clip.type = std::move(type);
    }
    // Three levels of distinct clips.
    void ServeThreeLevels() {
        SetClip("a", TestClip("clip_1s"));
        SetClip("b", TestClip("clip_3s"));
        SetClip("c", TestClip("landscape_1s"));
        SetList({Link("a"), Link("b"), Link("c")});
    }

    struct Outcome {
        int exitCode = -1;
        std::string output;
    };
    Outcome Pull(int jobs = 4, bool conform = false) {
        App::Content::PullOptions options;
        options.config = config;
        options.into = Resources();
        options.jobs = jobs;
        options.conform = conform;
        options.conformSettings.preset = "veryfast";  // the tests do not look at the quality
        return Capture([&](std::FILE* out) { return App::Content::RunPull(options, out, false, stop); });
    }
    Outcome Check(const std::filesystem::path& dir) {
        return Capture([&](std::FILE* out) { return App::Content::RunCheck({dir}, out); });
    }

    std::vector<SeenRequest> Seen(const std::string& pathPrefix = "/clips/") {
        std::lock_guard lock(mutex);
        std::vector<SeenRequest> matching;
        for (const auto& request : seen)
            if (request.path.starts_with(pathPrefix)) matching.push_back(request);
        return matching;
    }
    void ForgetSeen() {
        std::lock_guard lock(mutex);
        seen.clear();
    }
    void Note(const httplib::Request& req, const httplib::Response& res, std::size_t bodyBytes) {
        seen.push_back(
            {req.path, req.get_header_value("Range"), req.get_header_value("If-None-Match"), res.status, bodyBytes});
    }

    TestSupport::LocalHttpServer server;
    std::filesystem::path config;
    std::atomic<bool> stop{false};
    std::mutex mutex;  // the server's threads and the test share what follows
    std::string listText;
    struct Clip {
        std::string bytes, type, etag;
    };
    std::map<std::string, Clip> clips;
    std::vector<SeenRequest> seen;

    // What `run` writes to its report stream, and its exit code.
    template <typename Run>
    Outcome Capture(Run run) {
        char* text = nullptr;
        size_t size = 0;
        std::FILE* out = ::open_memstream(&text, &size);
        Outcome outcome;
        outcome.exitCode = run(out);
        // The stream must be closed before `text` and `size` are read, since open_memstream
        // guarantees them only after a flush or close.
        std::fclose(out);
        outcome.output.assign(text, size);
        // The buffer was allocated by open_memstream and belongs to the caller, so it is freed
        // once copied.
        std::free(text);
        Scripts::ResetProcessState();
        return outcome;
    }

private:
    TestSupport::TempFolder _folder;
};

}  // namespace ContentTests
