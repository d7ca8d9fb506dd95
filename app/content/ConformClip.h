#pragma once
#include "app/content/ClipLoudness.h"
#include "app/content/ConformPlan.h"
#include "app/content/ConformSettings.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace App::Content {

// What a conform found and made of one clip.
struct ConformReport {
    SourcePicture source;
    PicturePlan picture;
    std::optional<Loudness> loudness;  // the source's sound; nothing without a sound track
    SoundPlan sound;                   // what is done to it
    bool silenceAdded = false;
    std::uint64_t bytes = 0;  // the result's size
};

// What ConformClip will make of `source`: its sound measured, its picture and sound
// planned. Fails with LibAv::Failure, or LibAv::Cancelled when `stop` is set.
ConformReport PlanConform(const std::filesystem::path& source, const ConformSettings& settings,
                          const std::atomic<bool>* stop = nullptr);

// Makes `target` from `source` (see ConformOutput and PlanPicture): the sound measured in
// a first pass, then brought to the settings' loudness in the second, which decodes,
// filters and encodes in one loop on the calling thread (the libraries add their own
// threads). `target` is replaced whole at the end and is left as it was when anything
// fails (LibAv::Failure) or `stop` is set (LibAv::Cancelled); `source` is only read.
// `done`, when given, follows the fraction of the work done.
ConformReport ConformClip(const std::filesystem::path& source, const std::filesystem::path& target,
                          const ConformSettings& settings, const std::atomic<bool>* stop = nullptr,
                          std::atomic<double>* done = nullptr);

}  // namespace App::Content
