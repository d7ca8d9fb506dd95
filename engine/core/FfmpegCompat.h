#pragma once
// The FFmpeg releases the tree builds against, 5.1 to 7.x, and the one place where their
// interfaces differ. Every file that uses FFmpeg includes this header.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/version.h>
#include <libavformat/avformat.h>
#include <libavformat/version.h>
#include <libavutil/avutil.h>
#include <libavutil/frame.h>
#include <libavutil/version.h>
}

#include <cstddef>
#include <cstdint>

// FFmpeg 5.1: the channel layout structure, constant codecs and formats.
#if LIBAVUTIL_VERSION_INT < AV_VERSION_INT(57, 28, 100) || LIBAVCODEC_VERSION_INT < AV_VERSION_INT(59, 37, 100) || \
    LIBAVFORMAT_VERSION_INT < AV_VERSION_INT(59, 27, 100)
#error "FFmpeg 5.1 or newer is needed"
#endif

// AVFrame::duration came in libavutil 57.30 (FFmpeg 6.0); pkt_duration went in 59 (7.0).
#define VL_FFMPEG_FRAME_DURATION (LIBAVUTIL_VERSION_INT >= AV_VERSION_INT(57, 30, 100))
// A stream's side data moved into its codec parameters in libavformat 60.15 (FFmpeg 6.1,
// with libavcodec 60.29's av_packet_side_data_get); AVStream::side_data went in 61 (7.0).
#define VL_FFMPEG_CODED_SIDE_DATA (LIBAVFORMAT_VERSION_INT >= AV_VERSION_INT(60, 15, 100))

namespace Engine::Ffmpeg {

// How long a decoded frame is shown, in its stream's time base; 0 when unknown.
inline std::int64_t FrameDuration(const AVFrame* frame) {
#if VL_FFMPEG_FRAME_DURATION
    return frame->duration;
#else
    return frame->pkt_duration;
#endif
}

// The stream-wide side data of `type` (a display matrix, say); null when the stream has none.
inline const std::uint8_t* StreamSideData(const AVStream* stream, AVPacketSideDataType type, std::size_t& size) {
#if VL_FFMPEG_CODED_SIDE_DATA
    const AVPacketSideData* data =
        av_packet_side_data_get(stream->codecpar->coded_side_data, stream->codecpar->nb_coded_side_data, type);
    size = data ? data->size : 0;
    return data ? data->data : nullptr;
#else
    return av_stream_get_side_data(stream, type, &size);
#endif
}

}  // namespace Engine::Ffmpeg
