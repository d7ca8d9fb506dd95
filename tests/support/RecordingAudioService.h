#pragma once
#include "game/Scripts/Infrastructure/Services/Audio/IAudioService.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace TestSupport {

// Writes every sound request into a journal shared with the test, so that the order of
// sounds and events can be checked.
class RecordingAudioService : public Scripts::Infrastructure::Services::Audio::IAudioService {
public:
    explicit RecordingAudioService(std::vector<std::string>& journal) : _journal(journal) {}
    void PlayOnce(Scripts::Infrastructure::Services::Audio::SoundEffectType type) override {
        _journal.push_back(fmt::format("sound {}", static_cast<int>(type)));
    }
    void PlayMusic(Scripts::Infrastructure::Services::Audio::MusicType type) override {
        _journal.push_back(fmt::format("music {}", static_cast<int>(type)));
    }
    void StopAll() override { _journal.push_back("stop all"); }

private:
    std::vector<std::string>& _journal;
};

}  // namespace TestSupport
