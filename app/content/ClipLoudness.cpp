/*
 * Measures a clip's integrated loudness and true peak by decoding its sound and reading the
 * figures a filter chain attaches to the frames. Packets go to the decoder, decoded frames into
 * the chain, and the meter takes what comes out. Decoder and chain can both hold frames back, so
 * at the end they are flushed in that order. A set stop flag ends the work with an exception, not
 * a partial result.
 */
#include "app/content/ClipLoudness.h"

#include "app/content/ConformPlan.h"
#include "app/content/FilterLibrary.h"
#include "app/content/LibAv.h"
#include "engine/video/MediaInput.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace App::Content {
namespace {

// The true peaks come as linear amplitudes with three decimals.
constexpr double PeakRounding = 0.0005;

// Reads the measurement that ebur128 attaches to the frames it passes.
class Meter {
public:
    void Take(const AVFrame* frame) {
        // The integrated value covers all sound so far, so the latest replaces the one before; of
        // the peaks the largest is kept.
        if (const AVDictionaryEntry* integrated = av_dict_get(frame->metadata, "lavfi.r128.I", nullptr, 0))
            _integrated = std::strtod(integrated->value, nullptr);
        for (int channel = 0; channel < 2; ++channel) {
            const std::string key = "lavfi.r128.true_peaks_ch" + std::to_string(channel);
            if (const AVDictionaryEntry* peak = av_dict_get(frame->metadata, key.c_str(), nullptr, 0))
                _peak = std::max(_peak, std::strtod(peak->value, nullptr));
        }
    }
    // Adding half of the last decimal keeps a rounded-down peak from reading too low, and keeps
    // the logarithm finite: a peak of 0 gives about -66 dB.
    Loudness Result() const { return {_integrated, 20 * std::log10(_peak + PeakRounding)}; }

private:
    double _integrated = -70;
    double _peak = 0;  // linear
};

}  // namespace

std::optional<Loudness> MeasureLoudness(const std::filesystem::path& file, const std::atomic<bool>* stop,
                                        std::atomic<double>* done, const std::string& filters) {
    const std::string measuring = filters.empty() ? MeasureSoundFilters() : filters;
    const std::unique_ptr<Engine::Media::MediaInput> input = LibAv::OpenClip(file, stop);
    AVStream* sound = input->Sound();
    if (!sound) return std::nullopt;
    input->Video()->discard = AVDISCARD_ALL;  // the demuxer then skips the pictures' bytes
    // In seconds; 0 when the length is unknown, and then no progress is stored until the final 1.
    const double length = input->Format()->duration > 0 ? input->Format()->duration / double(AV_TIME_BASE) : 0;

    LibAv::Codec decoder = LibAv::OpenDecoder(sound, 1);
    LibAv::FilterChain chain;
    LibAv::Packet packet = LibAv::NewPacket();
    LibAv::Frame frame = LibAv::NewFrame();
    LibAv::Frame measured = LibAv::NewFrame();
    Meter meter;
    const auto drain = [&] {
        while (LibAv::Filters().av_buffersink_get_frame(chain.sink, measured.get()) >= 0) {
            meter.Take(measured.get());
            av_frame_unref(measured.get());
        }
    };
    const auto decode = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            // Built from the first decoded frame, which supplies the sound's format. If no frame
            // is ever decoded, the chain stays empty and the meter's starting values are returned.
            if (!chain.graph) chain = LibAv::OpenSoundChain(frame.get(), sound->time_base, measuring, 0);
            frame->pts = frame->best_effort_timestamp;
            // Has to come before the frame is handed to the chain, which takes its contents and
            // resets it. At 5 s of a 20 s clip this stores 0.25.
            if (done && length > 0 && frame->pts != AV_NOPTS_VALUE)
                done->store(std::min(1.0, frame->pts * av_q2d(sound->time_base) / length));
            LibAv::Check(LibAv::Filters().av_buffersrc_add_frame(chain.source, frame.get()),
                         "cannot measure the sound");
            drain();
        }
    };
    for (;;) {
        if (stop && stop->load()) throw LibAv::Cancelled();
        const int rc = av_read_frame(input->Format(), packet.get());
        if (rc == AVERROR_EOF) break;
        LibAv::Check(rc, "cannot read the clip");
        if (packet->stream_index == sound->index) {
            // A damaged packet is skipped, as players do.
            avcodec_send_packet(decoder.get(), packet.get());
            decode();
        }
        av_packet_unref(packet.get());
    }
    // A null packet makes the decoder give out the frames it still holds; the null frame below
    // does the same for the chain.
    avcodec_send_packet(decoder.get(), nullptr);
    decode();
    if (chain.graph) {
        LibAv::Check(LibAv::Filters().av_buffersrc_add_frame(chain.source, nullptr), "cannot measure the sound");
        drain();
    }
    if (done) done->store(1);
    return meter.Result();
}

}  // namespace App::Content
