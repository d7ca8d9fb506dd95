#pragma once
#include "app/content/ClipLoudness.h"
#include "app/content/ConformSettings.h"

#include <string>

namespace App::Content {

// The picture of a source clip as its file stores it.
struct SourcePicture {
    int width = 0;  // pixels, as stored
    int height = 0;
    int aspectNum = 1;  // the shape of one pixel (width over height); 1/1 for square pixels
    int aspectDen = 1;
    int rotation = 0;  // degrees clockwise the picture is turned for display: 0, 90, 180, 270
    int rateNum = 0;   // frames a second as a fraction (the average); 0 when unknown
    int rateDen = 1;
};

// What a conformed clip's picture will be, and the filters that make it from the
// decoded source picture: upright, at most the screen's size, constant frame rate.
struct PicturePlan {
    int width = 0;  // pixels of the result
    int height = 0;
    int rateNum = 30;
    int rateDen = 1;
    int keyInterval = 60;  // frames between two key frames at most (2 s)
    std::string filters;   // a libavfilter chain from the decoded source to yuv420p
};

PicturePlan PlanPicture(const SourcePicture& source, ConformSettings::Fit fit);

// The sound chain of the measuring pass: the source as the result will carry it (stereo,
// 48 kHz), measured by EBU R128 with true peaks.
std::string MeasureSoundFilters();
// The sound after the chain `filters` (a SoundPlan's), measured the same way.
std::string MeasureSoundFilters(const std::string& filters);

// The sound chain of the result: stereo at 48 kHz, turned by `gainDb`, with a limiter
// that holds the peaks under `truePeak` dBTP when `limit`.
std::string SoundFilters(double gainDb, bool limit, double truePeak);

// How a measured sound is brought to the settings' loudness: by one gain, with the
// limiter only when the raised true peak would pass the settings' highest. Silence is
// left as it is.
struct SoundPlan {
    double gainDb = 0;
    bool limited = false;
    std::string filters;  // a libavfilter chain from the decoded sound to the encoder's
};
SoundPlan PlanSound(const Loudness& measured, const ConformSettings& settings);

// The silent track of a clip without sound, `seconds` long.
std::string SilenceFilters(double seconds);

constexpr int SoundRate = 48000;  // samples a second of the result

}  // namespace App::Content
