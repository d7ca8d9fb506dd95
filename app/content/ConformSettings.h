#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace App::Content {

// How `conform` makes a clip: what the game plays best on the portrait screen.
struct ConformSettings {
    // What happens to a picture of another shape than the screen's: cut to fill it, or
    // shown whole with black bars.
    enum class Fit {
        Crop,
        Pad
    };
    Fit fit = Fit::Crop;
    int crf = 21;                   // x264's constant quality: 0 lossless to 51 worst
    std::string preset = "medium";  // x264's speed against file size
    double loudness = -16;          // integrated loudness target, LUFS
    double truePeak = -1;           // highest true peak, dBTP
    bool addSilence = false;        // give a clip without sound a silent track
    int threads = 0;                // decoder, filter and encoder threads a clip; 0: the libraries choose
};

// `conform`: make clips fit the game, into a folder.
struct ConformOptions {
    std::vector<std::filesystem::path> inputs;  // clips, or folders of clips
    std::filesystem::path into;                 // where the results go, by the sources' names
    int jobs = 0;                               // clips at a time; 0: one a processor
    ConformSettings settings;
};

}  // namespace App::Content
