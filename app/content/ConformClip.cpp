/*
 * Re-encodes one clip into a new file that replaces the target once it is complete. PlanConform
 * measures the sound and fills a ConformReport with the sound and picture plans. ConformClip hands
 * that report to a ConformOutput, which writes a temporary file, and to a Transcode, which feeds
 * it. In Transcode, packets go through a decoder, a filter chain and then the output, pictures and
 * sound in turn on one thread. Failures and stops travel as exceptions up to ConformClip, which
 * removes the temporary file and passes them on.
 */
#include "app/content/ConformClip.h"

#include "app/content/ConformOutput.h"
#include "app/content/FilterLibrary.h"
#include "app/content/LibAv.h"
#include "engine/core/AtomicFile.h"
#include "engine/video/MediaInput.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <memory>

namespace App::Content {
namespace {

using Engine::Media::MediaInput;

// "<file>.tmp-<process>-<n>" beside `file`, in the form of the atomic writer's own: no
// two conforms share one, and the game does not count it as a clip.
std::filesystem::path TemporaryFor(const std::filesystem::path& file) {
    // Shared by the threads of this process, so clips conformed side by side get different
    // numbers; the process id separates two running programs.
    static std::atomic<unsigned long> counter{0};
    std::filesystem::path temporary = file;
    // Added after the whole name: "Level_1.mp4" becomes "Level_1.mp4.tmp-812-0", in the same
    // folder but no longer with a clip's extension.
    temporary += fmt::format(".tmp-{}-{}", ::getpid(), counter.fetch_add(1));
    return temporary;
}

// Measuring passes over a limited sound, and how close to the target is close enough (LU).
constexpr int MakeUpPasses = 2;
constexpr double MakeUpTolerance = 0.2;

// The measuring pass reads only the sound: a small part of the work.
constexpr double MeasureShare = 0.05;

SourcePicture Describe(const MediaInput& input) {
    const AVStream* video = input.Video();
    const AVCodecParameters* codec = video->codecpar;
    SourcePicture source;
    source.width = codec->width;
    source.height = codec->height;
    // The stream's own pixel aspect goes before the codec's. Libav writes an unknown aspect as
    // 0/1, hence the tests for positive numbers; when neither is known, the defaults of
    // SourcePicture stand.
    const AVRational aspect =
        video->sample_aspect_ratio.num > 0 ? video->sample_aspect_ratio : codec->sample_aspect_ratio;
    if (aspect.num > 0 && aspect.den > 0) {
        source.aspectNum = aspect.num;
        source.aspectDen = aspect.den;
    }
    source.rotation = input.Info().rotation;
    // The average rate is preferred and the stream's base rate is the fallback. If both are
    // unknown, the rate fields keep their defaults.
    const AVRational rate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : video->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) {
        source.rateNum = rate.num;
        source.rateDen = rate.den;
    }
    return source;
}

// One pass over the source: every packet decoded, filtered and handed to the output.
class Transcode {
public:
    // Keeps references to its arguments, which must outlive it. The decoders open here, but the
    // chains for decoded frames wait for a first frame to describe their input. The silence chain
    // has no such frame to wait for and is opened at once.
    Transcode(MediaInput& input, ConformOutput& output, const ConformReport& report, const ConformSettings& settings,
              std::atomic<double>* done)
        : _input(input), _output(output), _report(report), _settings(settings), _done(done) {
        _video = _input.Video();
        _sound = report.silenceAdded ? nullptr : _input.Sound();
        _pictureDecoder = LibAv::OpenDecoder(_video, settings.threads);
        if (_sound) _soundDecoder = LibAv::OpenDecoder(_sound, 1);
        const std::int64_t start = _input.Format()->start_time;
        // One origin serves both streams, so an offset between picture and sound survives. An
        // unset start is a marker, not a time, and must not be subtracted.
        _origin = start == AV_NOPTS_VALUE ? 0 : start;
        _length = _input.Info().length;
        if (report.silenceAdded)
            _soundChain = LibAv::OpenSoundSource(SilenceFilters(_length), _output.SoundFrameSamples());
    }

    void Run(const std::atomic<bool>* stop) {
        LibAv::Packet packet = LibAv::NewPacket();
        for (;;) {
            // Checked before each packet, so a stop takes effect between two reads.
            if (stop && stop->load()) throw LibAv::Cancelled();
            const int rc = av_read_frame(_input.Format(), packet.get());
            if (rc == AVERROR_EOF) break;
            LibAv::Check(rc, "cannot read the clip");
            // A damaged packet is skipped, as players do.
            if (packet->stream_index == _video->index) {
                avcodec_send_packet(_pictureDecoder.get(), packet.get());
                // Emptying the decoder after every packet makes room for the next; a full decoder
                // would refuse it, and the result of the send is not looked at.
                DecodePictures();
            } else if (_sound && packet->stream_index == _sound->index) {
                avcodec_send_packet(_soundDecoder.get(), packet.get());
                DecodeSound();
            }
            // Releases the data of packets from other streams too, before the next read reuses the
            // packet.
            av_packet_unref(packet.get());
        }
        // The null packet tells the decoder that the input has ended, so that it gives up the
        // frames it still holds for reordering. This has to come before the filter chain is told
        // the same.
        avcodec_send_packet(_pictureDecoder.get(), nullptr);
        DecodePictures();
        // The first decoded picture opens the chain, so no graph means no picture came out, and
        // the next call would have no source to feed.
        if (!_pictureChain.graph) throw LibAv::Failure("no picture could be decoded");
        // The null frame ends the chain's input, which lets filters release what they hold back.
        LibAv::Check(LibAv::Filters().av_buffersrc_add_frame(_pictureChain.source, nullptr),
                     "cannot filter the pictures");
        DrainPictures();
        if (_sound) {
            avcodec_send_packet(_soundDecoder.get(), nullptr);
            DecodeSound();
            if (_soundChain.graph) {
                LibAv::Check(LibAv::Filters().av_buffersrc_add_frame(_soundChain.source, nullptr),
                             "cannot filter the sound");
                DrainSound(std::numeric_limits<double>::infinity());
            }
        } else if (_report.silenceAdded) {
            // Takes the rest of the silence, which DrainPictures let through only as far as the
            // pictures had come.
            DrainSound(std::numeric_limits<double>::infinity());
        }
    }

private:
    // The frame's time from the start of the file, in its stream's time base.
    static void FromOrigin(AVFrame* frame, const AVStream* stream, std::int64_t origin) {
        frame->pts = frame->best_effort_timestamp;
        // The origin is in microseconds and has to be converted: 500000 becomes 45000 in a time
        // base of 1/90000. A frame without a timestamp is left without one.
        if (frame->pts != AV_NOPTS_VALUE) frame->pts -= av_rescale_q(origin, AV_TIME_BASE_Q, stream->time_base);
    }

    void DecodePictures() {
        // Any negative result ends the loop, whether the decoder wants more input, has finished or
        // has failed.
        while (avcodec_receive_frame(_pictureDecoder.get(), _frame.get()) >= 0) {
            if (!_pictureChain.graph)
                _pictureChain =
                    LibAv::OpenVideoChain(_frame.get(), _video->time_base, _report.picture.filters, _settings.threads);
            FromOrigin(_frame.get(), _video, _origin);
            // Halfway through a 60 s clip this gives 0.05 + 0.95 * 0.5 = 0.525. The cap holds it
            // at 1 when frames run past the stated length, and a length of zero is never divided
            // by.
            if (_done && _length > 0 && _frame->pts != AV_NOPTS_VALUE)
                _done->store(MeasureShare +
                             (1 - MeasureShare) * std::min(1.0, _frame->pts * av_q2d(_video->time_base) / _length));
            // The filter source takes over the frame's contents and leaves `_frame` empty for the
            // next receive.
            LibAv::Check(LibAv::Filters().av_buffersrc_add_frame(_pictureChain.source, _frame.get()),
                         "cannot filter the pictures");
            DrainPictures();
        }
    }

    void DrainPictures() {
        // Filters may change the time base, so it is read from the sink and not taken from the
        // stream.
        const AVRational timeBase = LibAv::Filters().av_buffersink_get_time_base(_pictureChain.sink);
        while (LibAv::Filters().av_buffersink_get_frame(_pictureChain.sink, _filtered.get()) >= 0) {
            _output.WritePicture(_filtered.get(), timeBase);
            av_frame_unref(_filtered.get());
        }
        // A silent track keeps pace with the pictures, so that the file interleaves.
        if (_report.silenceAdded) DrainSound(_output.PictureSeconds());
    }

    void DecodeSound() {
        while (avcodec_receive_frame(_soundDecoder.get(), _frame.get()) >= 0) {
            if (!_soundChain.graph)
                _soundChain = LibAv::OpenSoundChain(_frame.get(), _sound->time_base, _report.sound.filters,
                                                    _output.SoundFrameSamples());
            FromOrigin(_frame.get(), _sound, _origin);
            LibAv::Check(LibAv::Filters().av_buffersrc_add_frame(_soundChain.source, _frame.get()),
                         "cannot filter the sound");
            DrainSound(std::numeric_limits<double>::infinity());
        }
    }

    // Encodes the filtered sound up to `untilSeconds`.
    void DrainSound(double untilSeconds) {
        const AVRational timeBase = LibAv::Filters().av_buffersink_get_time_base(_soundChain.sink);
        // The time is tested before a frame is taken, because a frame fetched and then not written
        // would be lost. The sound may therefore pass the limit by part of a frame: with 1024
        // samples at 48 kHz and a limit of 1 s, the last one ends at 48128 / 48000 = 1.003 s.
        while (_soundSeconds < untilSeconds &&
               LibAv::Filters().av_buffersink_get_frame(_soundChain.sink, _filtered.get()) >= 0) {
            _soundSeconds = (_filtered->pts + _filtered->nb_samples) * av_q2d(timeBase);
            _output.WriteSound(_filtered.get(), timeBase);
            av_frame_unref(_filtered.get());
        }
    }

    MediaInput& _input;
    ConformOutput& _output;
    const ConformReport& _report;
    const ConformSettings& _settings;
    std::atomic<double>* _done;
    const AVStream* _video = nullptr;
    const AVStream* _sound = nullptr;
    LibAv::Codec _pictureDecoder;
    LibAv::Codec _soundDecoder;
    LibAv::FilterChain _pictureChain;
    LibAv::FilterChain _soundChain;
    LibAv::Frame _frame = LibAv::NewFrame();
    LibAv::Frame _filtered = LibAv::NewFrame();
    std::int64_t _origin = 0;  // the file's start, in microseconds
    double _length = 0;        // seconds
    double _soundSeconds = 0;  // sound encoded so far
};

}  // namespace

ConformReport PlanConform(const std::filesystem::path& source, const ConformSettings& settings,
                          const std::atomic<bool>* stop) {
    ConformReport report;
    report.loudness = MeasureLoudness(source, stop);
    if (report.loudness) {
        report.sound = PlanSound(*report.loudness, settings);
        // A limiter takes some loudness with the peaks: measure what comes out and make up
        // for it (twice at most; it converges fast, as only the peaks are touched).
        for (int pass = 0; pass < MakeUpPasses && report.sound.limited; ++pass) {
            // Each pass filters the untouched source through the planned chain, so the gain is
            // corrected in place and never applied on top of an earlier result.
            const std::optional<Loudness> limited =
                MeasureLoudness(source, stop, nullptr, MeasureSoundFilters(report.sound.filters));
            const double shortBy = settings.loudness - limited->integrated;
            if (limited->Silent() || std::abs(shortBy) < MakeUpTolerance) break;
            // With a target of -16 and -17.5 measured, 1.5 dB is added; if the next pass finds
            // -16.1, the 0.1 left is within tolerance and the loop ends. A result that is too loud
            // gives a negative value and lowers the gain.
            report.sound.gainDb += shortBy;
            // The filter text carries the gain, so it must be rebuilt whenever the gain changes.
            report.sound.filters = SoundFilters(report.sound.gainDb, true, settings.truePeak);
        }
    }
    // Depends on a missing track, not on a quiet one: a silent track has a loudness of -70 and is
    // kept as it is.
    report.silenceAdded = !report.loudness && settings.addSilence;
    report.source = Describe(*LibAv::OpenClip(source, stop));
    report.picture = PlanPicture(report.source, settings.fit);
    return report;
}

ConformReport ConformClip(const std::filesystem::path& source, const std::filesystem::path& target,
                          const ConformSettings& settings, const std::atomic<bool>* stop, std::atomic<double>* done) {
    // Planning comes before any file is made, so a failure here leaves nothing to clean up.
    ConformReport report = PlanConform(source, settings, stop);
    if (done) done->store(MeasureShare);
    std::unique_ptr<MediaInput> input = LibAv::OpenClip(source, stop);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    const std::filesystem::path temporary = TemporaryFor(target);
    try {
        {
            // The inner block destroys the output before the file is moved into place, so nothing
            // still holds it open at that moment.
            ConformOutput output(temporary, report.picture, settings, input->Video()->codecpar,
                                 report.loudness || report.silenceAdded);
            Transcode(*input, output, report, settings, done).Run(stop);
            output.Finish();
        }
        Engine::AtomicFile::Place(temporary, target);
    } catch (...) {
        // Removal reports through `ec` and does not throw, so the exception passed on is the one
        // that ended the work.
        std::filesystem::remove(temporary, ec);
        throw;
    }
    report.bytes = std::filesystem::file_size(target, ec);
    if (done) done->store(1);
    return report;
}

}  // namespace App::Content
