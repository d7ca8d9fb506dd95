/*
 * Tests how sound files and raw samples become audio clips, and how a resource folder finds them
 * by name. Decoded clips are checked against the known tones in the test data by channel count,
 * rate, length and peak level. Input that cannot become a clip must raise the expected error type,
 * and errors for files must name the file. Tests that need files of their own build them in a
 * temporary folder.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::filesystem::path Sounds = std::filesystem::path(VL_TEST_DATA_DIR) / "sounds";

// Samples are interleaved, so a channel is read by starting at its index and stepping by the
// channel count: channel 1 of a stereo clip is samples 1, 3, 5 and so on.
int Peak(const Engine::AudioClip& clip, int channel) {
    int peak = 0;
    for (size_t i = channel; i < clip.Samples().size(); i += clip.Channels())
        peak = std::max(peak, std::abs(static_cast<int>(clip.Samples()[i])));
    return peak;
}

struct Packed {
    const char* file;
    int channels;
    int sampleRate;
    double seconds;
};

class AudioClipFormats : public ::testing::TestWithParam<Packed> {};

// Each file holds a 440 Hz tone at half of full scale (the stereo one at a quarter on the right).
TEST_P(AudioClipFormats, DecodesTheWholeToneOnce) {
    // Half of full scale is 16384; the tolerance leaves room for lossy formats. The length check
    // catches a tone decoded twice, as 0.25 s would become 0.5 s.
    const Packed& p = GetParam();
    auto clip = Engine::AudioClip::FromFile(Sounds / p.file);
    EXPECT_EQ(clip->Channels(), p.channels);
    EXPECT_EQ(clip->SampleRate(), p.sampleRate);
    EXPECT_NEAR(clip->Length(), p.seconds, 0.03);
    EXPECT_NEAR(Peak(*clip, 0), 16384, 1200);
    EXPECT_EQ(clip->Name(), std::filesystem::path(p.file).stem().string());
}

INSTANTIATE_TEST_SUITE_P(Files, AudioClipFormats,
                         ::testing::Values(Packed{"tone_mono.wav", 1, 48000, 0.25},
                                           Packed{"tone_stereo.ogg", 2, 44100, 0.5},
                                           Packed{"tone_mono.flac", 1, 22050, 0.3},
                                           Packed{"tone_surround.opus", 2, 48000, 0.2}),
                         [](const ::testing::TestParamInfo<Packed>& info) {
                             // GoogleTest allows only letters, digits and underscores here, so
                             // tone_mono.wav becomes tone_mono_wav. The extension stays in because
                             // two files share the stem tone_mono.
                             std::string name = info.param.file;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST(AudioClip, KeepsTheChannelsApart) {
    auto clip = Engine::AudioClip::FromFile(Sounds / "tone_stereo.ogg");
    // Mixing or swapping the channels would break this ratio of about 8192 to 16384.
    EXPECT_NEAR(Peak(*clip, 1), Peak(*clip, 0) / 2, 800);
}

TEST(AudioClip, AFileThatIsNoSoundFailsNamingIt) {
    for (const char* name : {"not_a_sound.wav", "missing.ogg"}) {
        try {
            Engine::AudioClip::FromFile(Sounds / name);
            // Reached only if the load did not throw. An error of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << name << " loaded";
        } catch (const Engine::InvalidOperationError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

// What the library says of a damaged file reaches the log as its warning lines, never
// standard error on its own; the error that fails the load names the file.
TEST(AudioClip, WhatTheLibrarySaysOfADamagedFileIsLoggedAndTheFailureNamesIt) {
    TestSupport::TempFolder folder;
    std::ifstream in(Sounds / "tone_stereo.ogg", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Flips bits in 40 bytes from the middle on, leaving the start of the file intact. XOR with a
    // nonzero value changes every one of those bytes.
    for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 40; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x55);
    const auto damaged = folder / "damaged.ogg";
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the load.
    std::ofstream(damaged, std::ios::binary) << bytes;

    Engine::LogCapture log;
    // The load may succeed or fail on such a file; only the message of a failure is checked here,
    // and the log line is required either way.
    try {
        Engine::AudioClip::FromFile(damaged);
    } catch (const Engine::InvalidOperationError& e) {
        EXPECT_NE(std::string(e.what()).find("damaged.ogg"), std::string::npos) << e.what();
    }
    EXPECT_GE(log.CountContaining("ffmpeg ogg: "), 1) << ::testing::PrintToString(log.Texts());
}

TEST(AudioClip, AVideoFileIsNotTakenForASound) {
    EXPECT_THROW(Engine::AudioClip::FromFile(std::filesystem::path(VL_TEST_DATA_DIR) / "audio_only.mp4"),
                 Engine::InvalidOperationError);
}

TEST(AudioClip, SamplesMustBeWholeFramesOfOneOrTwoChannels) {
    // Three samples leave half a stereo frame, and an empty list holds no frame. The next two have
    // whole frames, so it is the channel count of 3 and the rate of 0 that are refused.
    EXPECT_THROW(Engine::AudioClip::FromSamples("x", {1, 2, 3}, 2, 48000), Engine::ArgumentError);
    EXPECT_THROW(Engine::AudioClip::FromSamples("x", {}, 1, 48000), Engine::ArgumentError);
    EXPECT_THROW(Engine::AudioClip::FromSamples("x", {1, 2, 3}, 3, 48000), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(Engine::AudioClip::FromSamples("x", {1, 2}, 1, 0), Engine::ArgumentOutOfRangeError);
    // Four samples in two channels are two frames, which last 0.5 s at 4 Hz.
    EXPECT_EQ(Engine::AudioClip::FromSamples("x", {1, 2, 3, 4}, 2, 4)->Length(), 0.5);
}

TEST(AudioClipResources, AClipIsFoundInAnyPackedFormatAndListedOnce) {
    TestSupport::TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "Sounds");
    // One name in two formats: the WAV is mono and the Ogg stereo, so the channel count tells
    // which was loaded.
    std::filesystem::copy_file(Sounds / "tone_mono.wav", folder.Path() / "Sounds" / "Both.wav");
    std::filesystem::copy_file(Sounds / "tone_stereo.ogg", folder.Path() / "Sounds" / "Both.ogg");
    std::filesystem::copy_file(Sounds / "tone_mono.flac", folder.Path() / "Sounds" / "Flac.flac");
    Engine::Resources resources(folder.Path());

    auto both = resources.Load<Engine::AudioClip>("Sounds/Both");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->Channels(), 1);  // the WAV comes first
    EXPECT_EQ(both->Name(), "Sounds/Both");
    // The same pointer is expected, so a second load shares the first clip.
    EXPECT_EQ(resources.Load<Engine::AudioClip>("Sounds/Both"), both);
    // An unknown name gives an empty pointer, not an exception.
    EXPECT_FALSE(resources.Load<Engine::AudioClip>("Sounds/None"));

    auto all = resources.LoadAll<Engine::AudioClip>("Sounds");
    // Three files, but two names.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->Name(), "Sounds/Both");
    EXPECT_EQ(all[1]->Name(), "Sounds/Flac");
}

}  // namespace
