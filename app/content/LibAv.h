#pragma once
// FFmpeg's objects as owning handles, for the content commands that filter and encode.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include <atomic>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace Engine::Media {
class MediaInput;
}

namespace App::Content::LibAv {

struct CodecDeleter {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct GraphDeleter {
    void operator()(AVFilterGraph* graph) const;
};

using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;
using Graph = std::unique_ptr<AVFilterGraph, GraphDeleter>;

inline Frame NewFrame() { return Frame(av_frame_alloc()); }
inline Packet NewPacket() { return Packet(av_packet_alloc()); }

// The library's words for an error code ("Invalid data found when processing input").
std::string ErrorText(int code);

// Thrown by the helpers below; `what()` says which step failed and why.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Thrown when the caller's stop flag ends the work.
struct Cancelled : Failure {
    Cancelled() : Failure("cancelled") {}
};
// Throws Failure("<step>: <the library's words>") when `code` is an error; returns it otherwise.
int Check(int code, const char* step);

// A clip opened as the game opens it, its sound track kept. Fails with Failure, or
// Cancelled when `stop` is set.
std::unique_ptr<Engine::Media::MediaInput> OpenClip(const std::filesystem::path& file, const std::atomic<bool>* stop);

// A decoder for `stream`, opened; `threads` 0 lets the library choose.
Codec OpenDecoder(const AVStream* stream, int threads);

// A filter graph from `description` between a source fed from `source` ("buffer" or
// "abuffer" arguments) and a sink, configured. The sink's output is the graph's.
struct FilterChain {
    Graph graph;
    AVFilterContext* source = nullptr;  // null for a graph that makes its own input
    AVFilterContext* sink = nullptr;
};
// The chain's source takes frames like `first` with timestamps in `timeBase`; the video
// sink gives yuv420p, the sound sink frames of `frameSamples` samples (0: as they come).
// `threads`: for the picture filters that work in slices; 0 lets the library choose.
FilterChain OpenVideoChain(const AVFrame* first, AVRational timeBase, const std::string& description, int threads);
FilterChain OpenSoundChain(const AVFrame* first, AVRational timeBase, const std::string& description, int frameSamples);
// A sound graph whose own source filter (e.g. "anullsrc") starts `description`.
FilterChain OpenSoundSource(const std::string& description, int frameSamples);

}  // namespace App::Content::LibAv
