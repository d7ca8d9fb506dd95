#pragma once
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

namespace App::Content {

// The loudness of a clip's sound as the conformed clip carries it (stereo, 48 kHz), by
// EBU R128.
struct Loudness {
    double integrated = -70;  // LUFS; -70 (the gate) for silence or a sound too short to measure
    double truePeak = -99;    // dBTP, rounded up

    bool Silent() const { return integrated <= SilenceGate; }
    static constexpr double SilenceGate = -69.9;
};

// Measures the sound track of `file` (a clip the game can open). Nothing when the clip has
// no sound track. Fails with LibAv::Failure when the file or its sound cannot be read, or
// with LibAv::Cancelled once `stop` is set. `done`, when given, follows the fraction measured.
// `filters`, when given, is the measuring chain (see MeasureSoundFilters).
std::optional<Loudness> MeasureLoudness(const std::filesystem::path& file, const std::atomic<bool>* stop = nullptr,
                                        std::atomic<double>* done = nullptr, const std::string& filters = {});

}  // namespace App::Content
