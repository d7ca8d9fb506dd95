#include "app/content/ConformPlan.h"

#include "app/content/PortraitScreen.h"

extern "C" {
#include <libavutil/rational.h>
}

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace App::Content {
namespace {

constexpr double Portrait = double(ScreenWidth) / ScreenHeight;  // 9:16
constexpr int MaxRate = 30;
constexpr double KeySeconds = 2;

// Nearest even number of pixels, at least 2: 4:2:0 pictures have even sides.
int Even(double pixels) { return std::max(2, 2 * static_cast<int>(std::lround(pixels / 2))); }
// The even number of pixels at most `pixels`, for a cut that must stay inside the picture.
int EvenAtMost(double pixels, int limit) {
    return std::max(2, std::min(limit, 2 * static_cast<int>(std::floor(pixels / 2 + 1e-9))));
}

struct Rate {
    int num, den;
};

// The source's rate when it is below the screen's 30, snapped to a standard rate close by
// (a phone's variable rate averages just off one).
Rate OutputRate(const SourcePicture& source) {
    if (source.rateNum <= 0 || source.rateDen <= 0) return {MaxRate, 1};
    const double rate = double(source.rateNum) / source.rateDen;
    static constexpr std::array<Rate, 7> standard{
        {{15, 1}, {24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1}, {20, 1}}};
    const Rate* nearest = &standard[0];
    const auto off = [rate](const Rate& known) { return std::abs(rate / (double(known.num) / known.den) - 1); };
    for (const Rate& known : standard)
        if (off(known) < off(*nearest)) nearest = &known;
    if (off(*nearest) < 0.005) return *nearest;
    if (rate >= MaxRate) return {MaxRate, 1};
    const AVRational fraction = av_d2q(rate, 1001);
    return {fraction.num, fraction.den};
}

std::string Turn(int rotation) {
    switch (rotation) {
        case 90: return "transpose=clock,";
        case 180: return "hflip,vflip,";
        case 270: return "transpose=cclock,";
        default: return "";
    }
}

}  // namespace

PicturePlan PlanPicture(const SourcePicture& source, ConformSettings::Fit fit) {
    PicturePlan plan;
    const Rate rate = OutputRate(source);
    plan.rateNum = rate.num;
    plan.rateDen = rate.den;
    plan.keyInterval = std::max(1, static_cast<int>(std::floor(KeySeconds * rate.num / rate.den)));

    const bool sideways = source.rotation == 90 || source.rotation == 270;
    const double aspect =
        source.aspectNum > 0 && source.aspectDen > 0 ? double(source.aspectNum) / source.aspectDen : 1;
    // The picture as it is shown, upright and in square pixels.
    const double storedShownWidth = source.width * aspect;
    const double shownWidth = sideways ? source.height : storedShownWidth;
    const double shownHeight = sideways ? storedShownWidth : source.height;

    std::string filters = fmt::format("fps={}/{},", rate.num, rate.den);
    int cutWidth = source.width, cutHeight = source.height;  // stored pixels kept
    const bool fits = shownWidth <= ScreenWidth && shownHeight <= ScreenHeight && shownWidth <= shownHeight;
    if (!fits && fit == ConformSettings::Fit::Crop) {
        // The largest portrait part of the middle.
        const double keptWidth = std::min(shownWidth, shownHeight * Portrait);
        const double keptHeight = std::min(shownHeight, shownWidth / Portrait);
        cutWidth = EvenAtMost((sideways ? keptHeight : keptWidth) / aspect, source.width);
        cutHeight = EvenAtMost(sideways ? keptWidth : keptHeight, source.height);
    }
    // What is kept, upright and in square pixels, then made no larger than the screen.
    const int turnedWidth = sideways ? cutHeight : cutWidth;
    const int turnedHeight = sideways ? cutWidth : cutHeight;
    const double keptWidth = sideways ? turnedWidth : turnedWidth * aspect;
    const double keptHeight = sideways ? turnedHeight * aspect : turnedHeight;
    const double scale = std::min({1.0, ScreenWidth / keptWidth, ScreenHeight / keptHeight});
    const int scaledWidth = Even(keptWidth * scale);
    const int scaledHeight = Even(keptHeight * scale);
    plan.width = scaledWidth;
    plan.height = scaledHeight;
    if (!fits && fit == ConformSettings::Fit::Pad) {
        // The whole picture on a portrait canvas.
        plan.width = std::min(ScreenWidth, std::max(scaledWidth, Even(scaledHeight * Portrait)));
        plan.height = std::min(ScreenHeight, std::max(scaledHeight, Even(scaledWidth / Portrait)));
    }
    // Cut before turning and scaling: both then work on fewer pixels.
    if (cutWidth != source.width || cutHeight != source.height)
        filters += fmt::format("crop={}:{},", cutWidth, cutHeight);
    filters += Turn(source.rotation);
    // The scaler also makes the levels those of video (limited range), which the encoder
    // says; without a change of size it only does that, and passes such a picture on.
    if (scaledWidth != turnedWidth || scaledHeight != turnedHeight || aspect != 1)
        filters += fmt::format("scale={}:{}:out_range=tv,", scaledWidth, scaledHeight);
    else filters += "scale=out_range=tv,";
    if (plan.width != scaledWidth || plan.height != scaledHeight)
        filters += fmt::format("pad={}:{}:(ow-iw)/2:(oh-ih)/2,", plan.width, plan.height);
    plan.filters = filters + "setsar=1,format=yuv420p";
    return plan;
}

std::string MeasureSoundFilters() {
    return MeasureSoundFilters(fmt::format("aresample={},aformat=channel_layouts=stereo", SoundRate));
}

std::string MeasureSoundFilters(const std::string& filters) { return filters + ",ebur128=peak=true:metadata=1"; }

std::string SoundFilters(double gainDb, bool limit, double truePeak) {
    std::string filters = fmt::format("aresample={},aformat=channel_layouts=stereo,volume={:.2f}dB", SoundRate, gainDb);
    // The limiter works on samples: a little headroom keeps the peaks between them under too.
    if (limit) filters += fmt::format(",alimiter=limit={:.4f}:level=false", std::pow(10.0, (truePeak - 0.5) / 20));
    return filters + ",aformat=sample_fmts=fltp";
}

SoundPlan PlanSound(const Loudness& measured, const ConformSettings& settings) {
    SoundPlan plan;
    if (!measured.Silent()) {
        plan.gainDb = settings.loudness - measured.integrated;
        plan.limited = measured.truePeak + plan.gainDb > settings.truePeak;
    }
    plan.filters = SoundFilters(plan.gainDb, plan.limited, settings.truePeak);
    return plan;
}

std::string SilenceFilters(double seconds) {
    return fmt::format("anullsrc=channel_layout=stereo:sample_rate={},atrim=duration={:.3f},aformat=sample_fmts=fltp",
                       SoundRate, seconds);
}

}  // namespace App::Content
