/*
 * Encodes filtered pictures and sound and interleaves the packets into one MP4. The constructor
 * opens the encoders and writes the header; WritePicture and WriteSound then bring a frame's
 * timestamp to its encoder's time base and pass it to Encode, which drains the encoder into the
 * muxer through one shared packet. Finish comes last: it flushes the encoders before the trailer,
 * and without it the file has no index.
 */
#include "app/content/ConformOutput.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <fmt/format.h>

namespace App::Content {
namespace {

constexpr std::int64_t SoundBitRate = 128000;

// The open calls take out the entries they use and leave the others here, so the destructor frees
// what remains, also when a Check throws.
struct Dictionary {
    AVDictionary* entries = nullptr;
    ~Dictionary() { av_dict_free(&entries); }
    void Set(const char* key, const std::string& value) { av_dict_set(&entries, key, value.c_str(), 0); }
};

LibAv::Codec NewEncoder(const char* name) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) throw LibAv::Failure(fmt::format("the {} encoder is missing from this FFmpeg", name));
    LibAv::Codec encoder(avcodec_alloc_context3(codec));
    if (!encoder) throw LibAv::Failure("out of memory");
    return encoder;
}

// The encoder must already be open, since opening fills in parameters copied here, such as the
// extradata. The stream belongs to `format`.
AVStream* AddStream(AVFormatContext* format, const AVCodecContext* encoder) {
    AVStream* stream = avformat_new_stream(format, nullptr);
    if (!stream) throw LibAv::Failure("out of memory");
    LibAv::Check(avcodec_parameters_from_context(stream->codecpar, encoder), "cannot describe a stream");
    // Only a wish: avformat_write_header may pick another time base, so Encode rescales to the
    // stream's.
    stream->time_base = encoder->time_base;
    return stream;
}

}  // namespace

ConformOutput::ConformOutput(const std::filesystem::path& file, const PicturePlan& picture,
                             const ConformSettings& settings, const AVCodecParameters* colours, bool withSound) {
    // The file: prefix keeps a colon in a file name from being read as a protocol.
    const std::string address = "file:" + file.string();
    LibAv::Check(avformat_alloc_output_context2(&_format, nullptr, "mp4", address.c_str()), "cannot make the MP4 file");
    const bool globalHeader = _format->oformat->flags & AVFMT_GLOBALHEADER;

    _picture = NewEncoder("libx264");
    AVCodecContext* video = _picture.get();
    video->width = picture.width;
    video->height = picture.height;
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    video->sample_aspect_ratio = {1, 1};
    video->framerate = {picture.rateNum, picture.rateDen};
    // One tick is one frame: 30000/1001 frames a second gives 1001/30000 s.
    video->time_base = av_inv_q(video->framerate);
    video->gop_size = picture.keyInterval;
    video->thread_count = settings.threads;
    video->color_range = AVCOL_RANGE_MPEG;  // the picture filters end in limited range
    video->color_primaries = colours->color_primaries;
    video->color_trc = colours->color_trc;
    video->colorspace = colours->color_space;
    // MP4 keeps the codec's parameter sets in its header, so this must be set before the encoder
    // opens.
    if (globalHeader) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Dictionary x264;
    x264.Set("crf", std::to_string(settings.crf));
    x264.Set("preset", settings.preset);
    LibAv::Check(avcodec_open2(video, video->codec, &x264.entries), "cannot start the H.264 encoder");
    _pictureStream = AddStream(_format, video);
    _pictureStream->avg_frame_rate = video->framerate;

    if (withSound) {
        _sound = NewEncoder("aac");
        AVCodecContext* audio = _sound.get();
        audio->sample_rate = SoundRate;
        audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        av_channel_layout_default(&audio->ch_layout, 2);
        audio->bit_rate = SoundBitRate;
        audio->time_base = {1, SoundRate};
        if (globalHeader) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        LibAv::Check(avcodec_open2(audio, audio->codec, nullptr), "cannot start the AAC encoder");
        _soundStream = AddStream(_format, audio);
    }

    LibAv::Check(avio_open(&_format->pb, address.c_str(), AVIO_FLAG_WRITE), "cannot create the file");
    Dictionary muxer;
    muxer.Set("movflags", "+faststart");
    LibAv::Check(avformat_write_header(_format, &muxer.entries), "cannot write the file's header");
}

ConformOutput::~ConformOutput() {
    // The file is still open here only when Finish did not close it; avio_closep nulls the
    // pointer, so it is not closed twice.
    if (_format && _format->pb) avio_closep(&_format->pb);
    avformat_free_context(_format);
}

int ConformOutput::SoundFrameSamples() const { return _sound ? _sound->frame_size : 0; }

void ConformOutput::WritePicture(AVFrame* frame, AVRational timeBase) {
    if (frame) {
        frame->pts = av_rescale_q(frame->pts, timeBase, _picture->time_base);
        frame->pict_type = AV_PICTURE_TYPE_NONE;  // the encoder places the key frames
        // The + 1 counts to the end of the frame: at 30 a second, timestamp 59 gives 60 / 30 = 2
        // s.
        _pictureSeconds = (frame->pts + 1) * av_q2d(_picture->time_base);
    }
    Encode(_picture.get(), _pictureStream, frame);
}

void ConformOutput::WriteSound(AVFrame* frame, AVRational timeBase) {
    if (frame) frame->pts = av_rescale_q(frame->pts, timeBase, _sound->time_base);
    Encode(_sound.get(), _soundStream, frame);
}

// A null frame starts the flush. One frame may give no packet, as x264 holds frames back to look
// ahead, or several, so packets are taken until the encoder wants input (EAGAIN) or is empty
// (EOF).
void ConformOutput::Encode(AVCodecContext* encoder, AVStream* stream, const AVFrame* frame) {
    LibAv::Check(avcodec_send_frame(encoder, frame), "cannot encode");
    for (;;) {
        const int rc = avcodec_receive_packet(encoder, _packet.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
        LibAv::Check(rc, "cannot encode");
        av_packet_rescale_ts(_packet.get(), encoder->time_base, stream->time_base);
        _packet->stream_index = stream->index;
        // This takes over the packet's data and leaves it blank, so `_packet` can be filled again
        // without an unref.
        LibAv::Check(av_interleaved_write_frame(_format, _packet.get()), "cannot write the file");
    }
}

void ConformOutput::Finish() {
    Encode(_picture.get(), _pictureStream, nullptr);
    if (_sound) Encode(_sound.get(), _soundStream, nullptr);
    // The trailer needs every flushed packet written and the file still open, as +faststart
    // rewrites it to move the index forward.
    LibAv::Check(av_write_trailer(_format), "cannot complete the file");
    LibAv::Check(avio_closep(&_format->pb), "cannot close the file");
}

}  // namespace App::Content
