/*
 * Builds a clip description by opening the file once through MediaInput, copying its stream info
 * and closing it again on return; no picture is decoded for playback here.
 */
#include "engine/video/VideoClip.h"

#include "engine/core/Errors.h"
#include "engine/video/MediaInput.h"

namespace Engine {

std::shared_ptr<VideoClip> VideoClip::LoadResource(Resources&, const std::string& path,
                                                   const std::filesystem::path& file) {
    return FromFile(file, path);
}

std::shared_ptr<VideoClip> VideoClip::FromFile(const std::filesystem::path& file, std::string name) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    // Without an absolute path the given one is used, and a bad path then shows up as a failed
    // open.
    if (ec) absolute = file;
    Media::OpenRequest request;
    request.address = absolute.string();
    request.isFile = true;
    std::string error;
    std::unique_ptr<Media::MediaInput> input = Media::MediaInput::Open(request, error);
    if (!input) throw InvalidOperationError("video clip " + absolute.string() + ": " + error);
    // The count may be an estimate from length and frame rate; it is zero when the container gives
    // neither.
    if (input->Info().frameCount == 0) throw InvalidOperationError("video clip " + absolute.string() + ": no frames");

    std::shared_ptr<VideoClip> clip(new VideoClip());
    // The name is taken before `absolute` is moved from.
    clip->_name = name.empty() ? absolute.stem().string() : std::move(name);
    clip->_file = std::move(absolute);
    clip->_info = input->Info();
    return clip;
}

}  // namespace Engine
