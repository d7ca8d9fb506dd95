/*
 * Builds audio clips either from a sound file or from samples in memory. FromFile opens the file
 * and chooses by its stated length: a long sound keeps only its path and format, a short one is
 * decoded whole and handed to FromSamples, which does the checks.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/SoundFileReader.h"
#include "engine/core/Errors.h"
#include "engine/video/LibraryLog.h"

#include <new>

namespace Engine {

std::shared_ptr<AudioClip> AudioClip::LoadResource(Resources&, const std::string& path,
                                                   const std::filesystem::path& file) {
    return FromFile(file, path);
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file, std::string name) {
    if (name.empty()) name = file.stem().string();
    try {
        Media::SoundFileReader reader(file);
        // At 48000 frames a second the limit is 30 * 48000 = 1440000 frames; a sound of exactly
        // that many is still decoded whole.
        if (reader.StatedFrames() > StreamedAboveSeconds * reader.SampleRate()) {
            std::shared_ptr<AudioClip> clip(new AudioClip());
            clip->_name = std::move(name);
            clip->_file = file;
            clip->_streamedFrames = reader.StatedFrames();
            clip->_channels = reader.Channels();
            clip->_sampleRate = reader.SampleRate();
            return clip;
        }
        std::vector<std::int16_t> samples = reader.ReadAll();
        Media::LibraryLog::Drain();
        if (samples.empty()) throw InvalidOperationError("sound " + file.string() + ": no samples");
        return FromSamples(std::move(name), std::move(samples), reader.Channels(), reader.SampleRate());
    } catch (const std::bad_alloc&) {
        throw InvalidOperationError("sound " + file.string() + ": too large to hold in memory");
    }
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples, int channels,
                                                  int sampleRate) {
    if (channels != 1 && channels != 2) throw ArgumentOutOfRangeError("channels", std::to_string(channels));
    // Length divides by the rate, so it must not be 0.
    if (sampleRate <= 0) throw ArgumentOutOfRangeError("sampleRate", std::to_string(sampleRate));
    // At least one whole frame is needed: 5 samples in 2 channels are refused. Checking the
    // channels first keeps the modulo from dividing by 0.
    if (samples.size() < static_cast<size_t>(channels) || samples.size() % channels != 0)
        throw ArgumentError("an audio clip needs whole frames of samples", "samples");
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_samples = std::move(samples);
    clip->_channels = channels;
    clip->_sampleRate = sampleRate;
    return clip;
}

}  // namespace Engine
