#pragma once
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

namespace ContentTests {

// A small clip made at test time with FFmpeg's libraries. Its picture, as shown, is red
// in its top half and blue in its bottom half, so that a test can tell it is upright.
struct TestClipSpec {
    int width = 180;  // pixels as shown (after the display matrix)
    int height = 320;
    int rotation = 0;  // the display matrix: degrees clockwise the stored picture is turned for display
    double seconds = 2;
    int rate = 30;
    bool variableRate = false;  // frames 1/50 s and 1/20 s apart in turn
    std::string codec = "libx264";
    // The sound's samples (-1 to 1) by their time in seconds; none for a clip without sound.
    std::function<double(double)> sound = [](double t) { return 0.1 * std::sin(2 * M_PI * 440 * t); };
    int soundRate = 48000;
    int soundChannels = 2;
};

// Writes the clip as an MP4 with its index at the end, as cameras do.
void MakeTestClip(const std::filesystem::path& file, const TestClipSpec& spec);

// What a test reads back from a clip.
struct ClipFacts {
    std::string videoCodec;
    int width = 0, height = 0;   // as stored
    bool displayMatrix = false;  // the file turns the picture for display
    double frameRate = 0;        // the stream's average
    bool constantRate = false;   // every frame one frame length after the last
    double longestKeyGap = 0;    // seconds from a key frame to the next (or to the end)
    std::string soundCodec;      // empty without a sound track
    int soundRate = 0, soundChannels = 0;
    bool upright = false;     // red above blue in the first picture
    bool indexAtEnd = false;  // as the game's clip probe finds it
};
ClipFacts ReadClipFacts(const std::filesystem::path& file);

}  // namespace ContentTests
