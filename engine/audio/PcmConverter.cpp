/*
 * Turns decoded audio frames into interleaved 16-bit samples at one output rate and channel count,
 * appended to the caller's vector. Convert sets up the resampler from the frame's own format, then
 * drains it. The resampler can hold samples back between calls, so Flush belongs after the last
 * frame, and before Reset, which discards them.
 */
#include "engine/audio/PcmConverter.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
}

namespace Engine::Media {

PcmConverter::~PcmConverter() {
    swr_free(&_swr);
    av_channel_layout_uninit(&_inLayout);
}

bool PcmConverter::Configure(const AVFrame* frame, std::string& error) {
    if (_swr && frame->format == _inFormat && frame->sample_rate == _inRate &&
        av_channel_layout_compare(&frame->ch_layout, &_inLayout) == 0)
        return true;
    swr_free(&_swr);
    av_channel_layout_uninit(&_inLayout);
    AVChannelLayout inLayout{};
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&inLayout, frame->ch_layout.nb_channels > 0 ? frame->ch_layout.nb_channels : 1);
    else av_channel_layout_copy(&inLayout, &frame->ch_layout);
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, _channels);
    const int rc = swr_alloc_set_opts2(&_swr, &outLayout, AV_SAMPLE_FMT_S16, _sampleRate, &inLayout,
                                       static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&outLayout);
    // Freeing on failure leaves _swr null, so Flush does nothing and the next frame tries the
    // setup again.
    if (rc < 0 || swr_init(_swr) < 0) {
        av_channel_layout_uninit(&inLayout);
        swr_free(&_swr);
        error = "unsupported sound format";
        return false;
    }
    // The plain struct copy hands over any memory the layout owns, so inLayout must not be
    // uninitialised on this path.
    _inLayout = inLayout;
    _inFormat = frame->format;
    _inRate = frame->sample_rate;
    return true;
}

void PcmConverter::Drain(const std::uint8_t** input, int inputFrames, std::vector<std::int16_t>& out) {
    // An upper bound that counts samples still held from earlier calls.
    const int room = swr_get_out_samples(_swr, inputFrames);
    if (room <= 0) return;
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(room) * _channels);
    std::uint8_t* target = reinterpret_cast<std::uint8_t*>(out.data() + start);
    const int made = swr_convert(_swr, &target, room, input, inputFrames);
    // Trims to what was made: in stereo, room for 1100 and 1024 made grows by 2200 values, then
    // keeps 2048. An error keeps none.
    out.resize(start + static_cast<size_t>(made > 0 ? made : 0) * _channels);
}

bool PcmConverter::Convert(const AVFrame* frame, std::vector<std::int16_t>& out, std::string& error) {
    if (frame->sample_rate <= 0) {
        error = "sound without a sample rate";
        return false;
    }
    if (!Configure(frame, error)) return false;
    Drain(const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples, out);
    return true;
}

void PcmConverter::Flush(std::vector<std::int16_t>& out) {
    if (_swr) Drain(nullptr, 0, out);
}

void PcmConverter::Reset() {
    swr_free(&_swr);
    av_channel_layout_uninit(&_inLayout);
    _inFormat = -1;
    _inRate = 0;
}

}  // namespace Engine::Media
