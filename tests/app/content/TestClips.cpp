/*
 * Makes small MP4 clips with FFmpeg's libraries and reads back what a test wants to know about a
 * clip. For writing, one painted picture is encoded again and again while blocks of sound keep
 * pace with it, and the packets of both tracks go through one helper to the muxer. The order is
 * fixed: encoders are opened before their parameters are copied, the header precedes the packets,
 * and the encoders are flushed before the trailer. For reading, all packets are walked for their
 * times, but only the first picture is decoded and judged by its colours.
 */
#include "tests/app/content/TestClips.h"

#include "app/content/LibAv.h"
#include "engine/video/ClipProbe.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ContentTests {
namespace {

using namespace App::Content;

// Luma, blue difference and red difference. Red has v 150 above u and Blue has u 130 above v,
// which leaves room for coding loss over the margin of 50 that ReadClipFacts asks for.
struct Colour {
    std::uint8_t y, u, v;
};
constexpr Colour Red{81, 90, 240};
constexpr Colour Blue{41, 240, 110};

// Whether the stored pixel (x, y) of a `width` x `height` picture is in the top half once
// the display matrix has turned it.
bool InTopHalf(int x, int y, int width, int height, int rotation) {
    // A clockwise quarter turn brings the left edge to the top, so of 320 x 180 stored pixels
    // turned by 90 the red ones have x below 160. An angle not listed counts as unturned.
    switch (rotation) {
        case 90: return x < width / 2;
        case 180: return y >= height / 2;
        case 270: return x >= width / 2;
        default: return y < height / 2;
    }
}

void Paint(AVFrame* frame, int rotation) {
    for (int y = 0; y < frame->height; ++y)
        for (int x = 0; x < frame->width; ++x) {
            const Colour c = InTopHalf(x, y, frame->width, frame->height, rotation) ? Red : Blue;
            frame->data[0][y * frame->linesize[0] + x] = c.y;
            // A chroma sample covers 2 x 2 pixels, so it is set from the block's top left pixel
            // alone: pixel (6, 4) sets column 3 of row 2.
            if (x % 2 == 0 && y % 2 == 0) {
                frame->data[1][y / 2 * frame->linesize[1] + x / 2] = c.u;
                frame->data[2][y / 2 * frame->linesize[2] + x / 2] = c.v;
            }
        }
}

// The context is returned unopened so that the caller can still set its fields; it already carries
// the codec's defaults and private options.
LibAv::Codec Encoder(const std::string& name) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
    if (!codec) throw LibAv::Failure("no encoder " + name);
    return LibAv::Codec(avcodec_alloc_context3(codec));
}

// Borrows the muxer context, which must outlive it and have its header written before the first
// Encode.
class Writer {
public:
    Writer(AVFormatContext* format) : _format(format) {}
    void Encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
        LibAv::Check(avcodec_send_frame(codec, frame), "test clip: encode");
        // An encoder may hold frames back, so one frame can yield no packet or several. A null
        // frame flushes it and brings out the held ones.
        while (avcodec_receive_packet(codec, _packet.get()) == 0) {
            // A frame of a constant rate lasts one tick of its time base; without it the
            // last frame would have no length.
            if (_packet->duration == 0 && codec->codec_type == AVMEDIA_TYPE_VIDEO &&
                codec->time_base.den == codec->framerate.num)
                _packet->duration = 1;
            // The muxer may change the stream's time base when it writes the header, so it is read
            // here for each packet. From 1/30 to 1/15360, for example, one tick becomes 512.
            av_packet_rescale_ts(_packet.get(), codec->time_base, stream->time_base);
            _packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, ready for the
            // next receive.
            LibAv::Check(av_interleaved_write_frame(_format, _packet.get()), "test clip: write");
        }
    }

private:
    AVFormatContext* _format;
    LibAv::Packet _packet = LibAv::NewPacket();
};

}  // namespace

void MakeTestClip(const std::filesystem::path& file, const TestClipSpec& spec) {
    // The spec gives the size as shown, so a quarter turn swaps it: 180 x 320 at 90 degrees is
    // stored as 320 x 180.
    const bool sideways = spec.rotation == 90 || spec.rotation == 270;
    const int storedWidth = sideways ? spec.height : spec.width;
    const int storedHeight = sideways ? spec.width : spec.height;

    AVFormatContext* format = nullptr;
    LibAv::Check(avformat_alloc_output_context2(&format, nullptr, "mp4", file.c_str()), "test clip: muxer");
    // Freeing the context does not close its file, so the file is closed first, also when a later
    // step throws.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> owner(format, [](AVFormatContext* f) {
        if (f->pb) avio_closep(&f->pb);
        avformat_free_context(f);
    });

    LibAv::Codec video = Encoder(spec.codec);
    video->width = storedWidth;
    video->height = storedHeight;
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    // Variable frames are timed in milliseconds, constant ones by frame number.
    video->time_base = spec.variableRate ? AVRational{1, 1000} : AVRational{1, spec.rate};
    video->framerate = {spec.rate, 1};
    video->gop_size = spec.rate;
    video->thread_count = 1;
    // MP4 keeps the codec's setup data in the track's header rather than in the packets. The flag
    // must be set before the encoder is opened.
    video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The results are ignored on purpose of generality: an encoder without one of these options
    // simply goes without it.
    av_opt_set(video->priv_data, "preset", "ultrafast", 0);
    av_opt_set(video->priv_data, "x265-params", "log-level=error", 0);
    LibAv::Check(avcodec_open2(video.get(), video->codec, nullptr), "test clip: video encoder");
    AVStream* videoStream = avformat_new_stream(format, nullptr);
    // Copied only after opening, because opening fills in the setup data that the muxer needs.
    avcodec_parameters_from_context(videoStream->codecpar, video.get());
    videoStream->time_base = video->time_base;
    if (spec.rotation != 0) {
        auto* matrix = reinterpret_cast<int32_t*>(
            av_stream_new_side_data(videoStream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
        // Set in clockwise degrees; read back (av_display_rotation_get) in counterclockwise ones.
        av_display_rotation_set(matrix, spec.rotation);
    }

    LibAv::Codec audio;
    AVStream* audioStream = nullptr;
    if (spec.sound) {
        audio = Encoder("aac");
        audio->sample_rate = spec.soundRate;
        audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        av_channel_layout_default(&audio->ch_layout, spec.soundChannels);
        audio->bit_rate = 96000;
        audio->time_base = {1, spec.soundRate};
        audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        LibAv::Check(avcodec_open2(audio.get(), audio->codec, nullptr), "test clip: sound encoder");
        audioStream = avformat_new_stream(format, nullptr);
        avcodec_parameters_from_context(audioStream->codecpar, audio.get());
        audioStream->time_base = audio->time_base;
    }
    LibAv::Check(avio_open(&format->pb, file.c_str(), AVIO_FLAG_WRITE), "test clip: open");
    LibAv::Check(avformat_write_header(format, nullptr), "test clip: header");
    Writer writer(format);

    LibAv::Frame picture = LibAv::NewFrame();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = storedWidth;
    picture->height = storedHeight;
    LibAv::Check(av_frame_get_buffer(picture.get(), 0), "test clip: picture");
    Paint(picture.get(), spec.rotation);
    LibAv::Frame samples = LibAv::NewFrame();
    std::int64_t soundAt = 0;  // samples written
    std::int64_t frame = 0;
    for (double t = 0; t < spec.seconds; ++frame) {
        // The encoder may still hold a reference to the last picture's buffer; this copies the
        // buffer if it is shared, before the frame is used again.
        LibAv::Check(av_frame_make_writable(picture.get()), "test clip: picture");
        picture->pts = spec.variableRate ? std::llround(t * 1000) : frame;
        writer.Encode(video.get(), videoStream, picture.get());
        // Variable steps alternate, giving frames at 0, 20, 70, 90 and 140 ms. Constant times are
        // worked out afresh from the frame number, so rounding does not add up: 2 s at 30 gives 60
        // frames.
        t = spec.variableRate ? t + (frame % 2 ? 0.05 : 0.02) : double(frame + 1) / spec.rate;
        // Sound catches up with the end of the picture just written. At 48000 Hz and 30 frames a
        // second that is 1600 samples, so two blocks of 1024 follow the first picture. The last
        // block may run past the clip's end.
        while (audio && soundAt < t * spec.soundRate) {
            samples->format = AV_SAMPLE_FMT_FLTP;
            samples->sample_rate = spec.soundRate;
            samples->nb_samples = audio->frame_size;
            av_channel_layout_copy(&samples->ch_layout, &audio->ch_layout);
            LibAv::Check(av_frame_get_buffer(samples.get(), 0), "test clip: samples");
            for (int i = 0; i < samples->nb_samples; ++i) {
                const float value = static_cast<float>(spec.sound(double(soundAt + i) / spec.soundRate));
                // The format is planar: each channel has its own array, and all get the same
                // value.
                for (int c = 0; c < spec.soundChannels; ++c) reinterpret_cast<float*>(samples->data[c])[i] = value;
            }
            samples->pts = soundAt;
            soundAt += samples->nb_samples;
            writer.Encode(audio.get(), audioStream, samples.get());
            // Drops the buffer and resets the fields, which is why each block sets its format,
            // size and layout again before asking for a new buffer.
            av_frame_unref(samples.get());
        }
    }
    // Both flushes must come before the trailer, which writes the index of all packets.
    writer.Encode(video.get(), videoStream, nullptr);
    if (audio) writer.Encode(audio.get(), audioStream, nullptr);
    LibAv::Check(av_write_trailer(format), "test clip: trailer");
}

ClipFacts ReadClipFacts(const std::filesystem::path& file) {
    ClipFacts facts;
    facts.indexAtEnd = Engine::ClipProbe::Run(file).indexAtEnd;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) {
        ADD_FAILURE() << "cannot open " << file;
        return facts;
    }
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> owner(
        format, [](AVFormatContext* f) { avformat_close_input(&f); });
    avformat_find_stream_info(format, nullptr);
    const int videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int soundIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (videoIndex < 0) {
        ADD_FAILURE() << "no video in " << file;
        return facts;
    }
    const AVStream* video = format->streams[videoIndex];
    facts.videoCodec = avcodec_get_name(video->codecpar->codec_id);
    facts.width = video->codecpar->width;
    facts.height = video->codecpar->height;
    facts.frameRate = av_q2d(video->avg_frame_rate);
    const uint8_t* matrix = av_stream_get_side_data(video, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    // A matrix that turns by zero degrees counts as none.
    facts.displayMatrix = matrix && av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix)) != 0;
    if (soundIndex >= 0) {
        const AVCodecParameters* sound = format->streams[soundIndex]->codecpar;
        facts.soundCodec = avcodec_get_name(sound->codec_id);
        facts.soundRate = sound->sample_rate;
        facts.soundChannels = sound->ch_layout.nb_channels;
    }

    LibAv::Codec decoder = LibAv::OpenDecoder(video, 1);
    LibAv::Packet packet = LibAv::NewPacket();
    LibAv::Frame first = LibAv::NewFrame();
    bool decoded = false;
    std::vector<std::int64_t> times, keys;
    std::int64_t lastDuration = 0;
    while (av_read_frame(format, packet.get()) >= 0) {
        if (packet->stream_index == videoIndex) {
            // Packets come in decoding order, which can differ from display order, so the times
            // are sorted after the loop.
            times.push_back(packet->pts);
            lastDuration = packet->duration;
            if (packet->flags & AV_PKT_FLAG_KEY) keys.push_back(packet->pts);
            if (!decoded && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
                decoded = avcodec_receive_frame(decoder.get(), first.get()) == 0;
        }
        av_packet_unref(packet.get());
    }
    if (!decoded) {
        // A decoder that delays its output may have given nothing yet; the null packet makes it
        // hand over what it holds.
        avcodec_send_packet(decoder.get(), nullptr);
        decoded = avcodec_receive_frame(decoder.get(), first.get()) == 0;
    }
    std::sort(times.begin(), times.end());
    std::sort(keys.begin(), keys.end());
    // Needs at least three frames, that is two gaps to compare. Gaps may differ from the first by
    // one tick, for rounding; frames at 0, 20 and 70 ms have gaps of 20 and 50 and fail.
    facts.constantRate = times.size() > 2;
    for (size_t i = 2; i < times.size(); ++i)
        facts.constantRate = facts.constantRate && std::llabs((times[i] - times[i - 1]) - (times[1] - times[0])) <= 1;
    if (!times.empty() && !keys.empty()) {
        // The clip's end stands in as a last key, so the stretch after the final key frame counts
        // too. Keys at 0 and 1 s in a 2 s clip give two gaps of 1 s.
        keys.push_back(times.back() + lastDuration);
        for (size_t i = 1; i < keys.size(); ++i)
            facts.longestKeyGap = std::max(facts.longestKeyGap, (keys[i] - keys[i - 1]) * av_q2d(video->time_base));
    }
    if (decoded && first->format == AV_PIX_FMT_YUV420P) {
        // Mean blue and red differences of the top and the bottom quarter.
        const auto mean = [&](int plane, int fromRow, int toRow) {
            double sum = 0;
            int count = 0;
            for (int y = fromRow; y < toRow; ++y)
                for (int x = 0; x < first->width / 2; ++x, ++count)
                    sum += first->data[plane][y * first->linesize[plane] + x];
            return count ? sum / count : 0.0;
        };
        const int rows = first->height / 2;
        // Looks at the stored picture without applying the display matrix. In a clip stored
        // sideways each row is half red and half blue, so the means come out near 175 and 165 and
        // the margin of 50 is missed.
        facts.upright = mean(2, 0, rows / 4) > mean(1, 0, rows / 4) + 50 &&
                        mean(1, rows * 3 / 4, rows) > mean(2, rows * 3 / 4, rows) + 50;
    }
    return facts;
}

}  // namespace ContentTests
