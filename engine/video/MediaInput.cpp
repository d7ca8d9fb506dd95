#include "engine/video/MediaInput.h"

#include "engine/net/Reachability.h"
#include "engine/net/WebUrl.h"
#include "engine/video/LibraryLog.h"

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/display.h>
}

#include <fmt/format.h>

#include <cmath>

namespace Engine::Media {
namespace {

// The MP4 family is all the game plays; naming the demuxer also stops content probing,
// so a playlist or any other format served under a video link is never parsed.
constexpr const char* Container = "mp4";
constexpr const char* ContainerNames = "mov,mp4,m4a,3gp,3g2,mj2";

long long Microseconds(double seconds) { return static_cast<long long>(seconds * 1e6); }

struct Options {
    AVDictionary* dict = nullptr;
    ~Options() { av_dict_free(&dict); }
    void Set(const char* key, const std::string& value) { av_dict_set(&dict, key, value.c_str(), 0); }
};

// Redirects the http part follows before it gives up (its "max_redirects" default).
constexpr int MaxRedirects = 8;

// Why an open of a web address failed, in words, from what the library said while it
// tried; its error code alone reads "Input/output error" for most of them.
std::string ExplainOpenFailure(int code, const LibraryLog::Collector& said) {
    int redirects = 0;
    std::string lastLocation;
    for (const LibraryLog::Line& line : said.Lines()) {
        if (line.text.rfind("Failed to resolve hostname ", 0) == 0) {
            const std::string rest = line.text.substr(27);
            return "host not found (" + rest.substr(0, rest.find(':')) + ")";
        }
        constexpr std::string_view location = "header='Location: ";
        if (line.source == "http" && line.text.rfind(location, 0) == 0) {
            ++redirects;
            lastLocation = line.text.substr(location.size());
            if (!lastLocation.empty() && lastLocation.back() == '\'') lastLocation.pop_back();
        }
    }
    if (code == AVERROR(EIO) && redirects > MaxRedirects) return "too many redirects";
    if (!lastLocation.empty() && code == AVERROR(EINVAL)) {
        const size_t colon = lastLocation.find(':');
        const std::string scheme = colon == std::string::npos ? lastLocation : lastLocation.substr(0, colon);
        if (scheme != "http" && scheme != "https")
            return "refused a redirect to a " + WebUrl::Printable(scheme) + ": address";
    }
    if (code == AVERROR_EXIT) return "timed out";
    const std::string problem = said.LastProblem();
    return problem.empty() ? MediaInput::ErrorText(code) : MediaInput::ErrorText(code) + " (" + problem + ")";
}

// Whether the demuxer has read past the first picture to find the clip's index: a source
// that cannot seek back then cannot give the pictures.
bool IndexAfterPictures(AVFormatContext* format) {
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVIndexEntry* first = avformat_index_get_entry(format->streams[i], 0);
        if (first && first->pos < avio_tell(format->pb)) return true;
    }
    return false;
}

// Degrees clockwise the picture is turned for display (0, 90, 180 or 270), from the
// display matrix that phones write into their clips.
int RotationOf(const AVStream* stream) {
    size_t size = 0;
    const uint8_t* matrix = Ffmpeg::StreamSideData(stream, AV_PKT_DATA_DISPLAYMATRIX, size);
    if (!matrix || size < 9 * sizeof(int32_t)) return 0;
    const double counterclockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (std::isnan(counterclockwise)) return 0;
    const long quarter = std::lround(-counterclockwise / 90.0);
    return static_cast<int>(((quarter % 4) + 4) % 4) * 90;
}

}  // namespace

std::string MediaInput::ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

int MediaInput::Interrupt(void* opaque) {
    auto* self = static_cast<MediaInput*>(opaque);
    const std::atomic<bool>* abort = self->_request.abort;
    if (abort && abort->load(std::memory_order_relaxed)) return 1;
    return self->_opening && std::chrono::steady_clock::now() > self->_openDeadline;
}

std::unique_ptr<MediaInput> MediaInput::Open(const OpenRequest& request, std::string& error) {
    std::unique_ptr<MediaInput> input(new MediaInput());
    input->_request = request;
    if (!input->OpenSource(error)) return nullptr;
    return input;
}

bool MediaInput::OpenSource(std::string& error) {
    const OpenRequest& request = _request;
    LibraryLog::Install();
    // What the library says during the open belongs to this open's one error line.
    LibraryLog::Collector said;
    std::string address;
    if (request.isFile) {
        // The file: prefix keeps a colon in a file name from being read as a protocol.
        address = "file:" + request.address;
    } else {
        WebUrl::Checked checked = WebUrl::Check(request.address);
        if (!checked.url) {
            error = fmt::format("cannot play {}: {}", WebUrl::Printable(request.address), checked.reason);
            return false;
        }
        if (Reachability::Forced() == false) {  // --offline: as a device without any network
            error = fmt::format("cannot open {}: no network", WebUrl::Printable(request.address));
            return false;
        }
        address = *checked.url;
    }

    _format = avformat_alloc_context();
    if (!_format) {
        error = "out of memory";
        return false;
    }
    _format->interrupt_callback = {&MediaInput::Interrupt, this};
    // The header of an MP4 names its streams fully; reading further before the first
    // frame only delays it.
    _format->probesize = 1 << 20;
    _format->max_analyze_duration = 500000;

    Options options;
    options.Set("protocol_whitelist", request.isFile ? "file" : "http,https,tcp,tls");
    options.Set("format_whitelist", ContainerNames);
    options.Set("enable_drefs", "0");  // no external media references
    options.Set("use_absolute_path", "0");
    if (!request.isFile) {
        const std::string timeout = std::to_string(Microseconds(request.readTimeoutSeconds));
        options.Set("rw_timeout", timeout);  // any read or write without progress
        options.Set("timeout", timeout);     // the connect and socket reads
        options.Set("reconnect", "0");
        options.Set("icy", "0");
    }

    _opening = true;
    _openDeadline =
        std::chrono::steady_clock::now() + std::chrono::microseconds(Microseconds(request.openTimeoutSeconds));
    AVFormatContext* format = _format;
    int rc = avformat_open_input(&format, address.c_str(), av_find_input_format(Container), &options.dict);
    if (rc < 0) {
        _format = nullptr;  // freed by the failed open
        const bool aborted = request.abort && request.abort->load();
        error =
            aborted ? "cancelled" : fmt::format("cannot open {}: {}", request.address, ExplainOpenFailure(rc, said));
        return false;
    }
    _format = format;
    _opening = false;
    if (!request.isFile && !(format->pb->seekable & AVIO_SEEKABLE_NORMAL) && IndexAfterPictures(format)) {
        error = fmt::format(
            "cannot play {}: the server does not answer range requests and the clip's index is at "
            "its end, after the pictures; put the index first (as ffmpeg's -movflags +faststart "
            "does) or serve the clip from a server that answers range requests",
            request.address);
        return false;
    }

    rc = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (rc < 0) {
        error = fmt::format("cannot play {}: no video stream", request.address);
        return false;
    }
    _videoIndex = rc;
    AVStream* stream = format->streams[rc];
    if (request.withSound) {
        const AVCodec* soundCodec = nullptr;
        const int sound = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, rc, &soundCodec, 0);
        if (sound >= 0 && soundCodec) _soundIndex = sound;
    }
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (static_cast<int>(i) != rc && static_cast<int>(i) != _soundIndex)
            format->streams[i]->discard = AVDISCARD_ALL;

    const AVCodecParameters* codec = stream->codecpar;
    if (!avcodec_find_decoder(codec->codec_id)) {
        error = fmt::format("cannot play {}: unsupported video codec {}", request.address,
                            avcodec_get_name(codec->codec_id));
        return false;
    }
    if (codec->width <= 0 || codec->height <= 0) {
        // Some codecs (MPEG-4 Part 2 among them) tell their picture size only in the
        // stream itself: decode the start to learn it.
        _opening = true;
        rc = avformat_find_stream_info(format, nullptr);
        _opening = false;
        if (rc < 0) {
            error = request.abort && request.abort->load()
                        ? "cancelled"
                        : fmt::format("cannot play {}: {}", request.address, ExplainOpenFailure(rc, said));
            return false;
        }
    }
    if (codec->width <= 0 || codec->height <= 0) {
        error = fmt::format("cannot play {}: the video stream has no picture size", request.address);
        return false;
    }

    VideoStreamInfo& info = _info;
    info.width = codec->width;
    info.height = codec->height;
    info.rotation = RotationOf(stream);
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        info.length = stream->duration * av_q2d(stream->time_base);
    else if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        info.length = format->duration / static_cast<double>(AV_TIME_BASE);
    if (stream->nb_frames > 0) info.frameCount = static_cast<std::uint64_t>(stream->nb_frames);
    else if (info.length > 0 && info.frameRate > 0)
        info.frameCount = static_cast<std::uint64_t>(std::llround(info.length * info.frameRate));
    if (info.frameRate <= 0 && info.frameCount > 0 && info.length > 0) info.frameRate = info.frameCount / info.length;
    return true;
}

int64_t MediaInput::VideoStart() const {
    const AVStream* stream = Video();
    return stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
}

bool MediaInput::Rewind(std::string& error) {
    // A server that does not answer range requests can only send the clip again from its
    // start: the source is opened anew.
    const bool seekable = !_format->pb || (_format->pb->seekable & AVIO_SEEKABLE_NORMAL);
    const int rc = seekable ? av_seek_frame(_format, _videoIndex, VideoStart(), AVSEEK_FLAG_BACKWARD) : AVERROR(ENOSYS);
    if (rc >= 0) return true;
    if (_request.isFile) {
        error = "cannot rewind: " + ErrorText(rc);
        return false;
    }
    avformat_close_input(&_format);
    _videoIndex = _soundIndex = -1;
    return OpenSource(error);
}

MediaInput::~MediaInput() {
    if (_format) avformat_close_input(&_format);
}

}  // namespace Engine::Media
