/*
 * Builds clips from sound files or from raw samples. Loading by resource path goes through the
 * file route, and both end in FromSamples, which checks the format before a clip exists, so a clip
 * can divide by its channels and rate unchecked.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/SoundFileDecoder.h"
#include "engine/core/Errors.h"

namespace Engine {

std::shared_ptr<AudioClip> AudioClip::LoadResource(Resources&, const std::string& path,
                                                   const std::filesystem::path& file) {
    return FromFile(file, path);
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file, std::string name) {
    Media::DecodedSound sound = Media::DecodeSoundFile(file);
    // Without a name the file's stem serves: "a/Click.wav" becomes "Click".
    return FromSamples(name.empty() ? file.stem().string() : std::move(name), std::move(sound.samples),
                       sound.channels, sound.sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                  int channels, int sampleRate) {
    if (channels != 1 && channels != 2) throw ArgumentOutOfRangeError("channels", std::to_string(channels));
    if (sampleRate <= 0) throw ArgumentOutOfRangeError("sampleRate", std::to_string(sampleRate));
    // The size test catches an empty clip, as 0 % 2 is 0; the remainder test catches 5 samples in
    // stereo, half a frame short.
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
