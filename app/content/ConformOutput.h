#pragma once
#include "app/content/ConformPlan.h"
#include "app/content/ConformSettings.h"
#include "app/content/LibAv.h"

#include <filesystem>

namespace App::Content {

// The file a conform writes: H.264 (libx264) at the settings' quality with a key frame at
// least every two seconds, AAC stereo at 48 kHz when `withSound`, in an MP4 whose index
// is moved to the front when it is finished. Fails with LibAv::Failure.
class ConformOutput {
public:
    // `colours`: the source's colour primaries, transfer and matrix, carried over.
    ConformOutput(const std::filesystem::path& file, const PicturePlan& picture, const ConformSettings& settings,
                  const AVCodecParameters* colours, bool withSound);
    ~ConformOutput();
    ConformOutput(const ConformOutput&) = delete;
    ConformOutput& operator=(const ConformOutput&) = delete;

    // The samples of every sound frame the encoder takes.
    int SoundFrameSamples() const;

    // Encodes a filtered frame whose timestamp is in `timeBase`.
    void WritePicture(AVFrame* frame, AVRational timeBase);
    void WriteSound(AVFrame* frame, AVRational timeBase);
    // Seconds of pictures written so far.
    double PictureSeconds() const { return _pictureSeconds; }

    // Empties both encoders and completes the file, index first.
    void Finish();

private:
    void Encode(AVCodecContext* encoder, AVStream* stream, const AVFrame* frame);

    AVFormatContext* _format = nullptr;
    LibAv::Codec _picture;
    LibAv::Codec _sound;
    AVStream* _pictureStream = nullptr;
    AVStream* _soundStream = nullptr;
    LibAv::Packet _packet = LibAv::NewPacket();
    double _pictureSeconds = 0;
};

}  // namespace App::Content
