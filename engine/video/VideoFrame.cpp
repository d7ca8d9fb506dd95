/*
 * Wraps decoded planes without copying them and converts them to RGBA on request through
 * libswscale; each conversion makes and frees its own context, so calls share no converter state.
 */
#include "engine/video/VideoFrame.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include "engine/core/Errors.h"
#include "engine/core/FfmpegCompat.h"

namespace Engine {

VideoFrame::VideoFrame(int width, int height, std::array<VideoPlane, 3> planes, VideoColorMatrix matrix, bool fullRange,
                       long long index, double time, std::shared_ptr<const void> owner, int rotation)
    : _width(width),
      _height(height),
      _planes(planes),
      _matrix(matrix),
      _fullRange(fullRange),
      _index(index),
      _time(time),
      _rotation(rotation),
      _owner(std::move(owner)) {}

std::vector<std::uint8_t> VideoFrame::ToRgba() const {
    // The cast comes first so that the product is computed in size_t, not int: 1920x1080 gives
    // 8294400 bytes, in rows of 7680.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(_width) * _height * 4);
    ToRgba(pixels.data(), _width * 4);
    return pixels;
}

void VideoFrame::ToRgba(std::uint8_t* destination, int destinationStride) const {
    SwsContext* sws = sws_getContext(_width, _height, AV_PIX_FMT_YUV420P, _width, _height, AV_PIX_FMT_RGBA,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws) throw InvalidOperationError("cannot convert a video frame to RGBA");
    const int space = _matrix == VideoColorMatrix::Bt709 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    // Has to come before sws_scale, which would otherwise use default coefficients and range. The
    // output is full range whatever the source; 1 << 16 is 1.0 in fixed point, leaving contrast
    // and saturation unchanged.
    sws_setColorspaceDetails(sws, sws_getCoefficients(space), _fullRange ? 1 : 0, sws_getCoefficients(SWS_CS_DEFAULT),
                             1, 0, 1 << 16, 1 << 16);
    const std::uint8_t* source[4] = {_planes[0].data, _planes[1].data, _planes[2].data, nullptr};
    const int strides[4] = {_planes[0].stride, _planes[1].stride, _planes[2].stride, 0};
    std::uint8_t* target[4] = {destination, nullptr, nullptr, nullptr};
    const int targetStrides[4] = {destinationStride, 0, 0, 0};
    // Converts all rows as one slice, as decoded: _rotation is not applied.
    sws_scale(sws, source, strides, 0, _height, target, targetStrides);
    sws_freeContext(sws);
}

}  // namespace Engine
