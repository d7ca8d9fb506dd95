#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// One plane of a picture: `height` rows of `width` bytes, rows `stride` bytes apart.
struct VideoPlane {
    const std::uint8_t* data = nullptr;
    int stride = 0;  // bytes
    int width = 0;   // samples
    int height = 0;  // rows
};

// How the YUV samples map to RGB.
enum class VideoColorMatrix {
    Bt601,
    Bt709
};

// A decoded picture as the decoder made it: 8-bit YUV 4:2:0 in three planes (Y at full
// size, U and V at half width and height, rounded up). Immutable and shared: the player,
// its queue and a renderer may hold it at once; the planes live as long as the frame.
class VideoFrame {
public:
    VideoFrame(int width, int height, std::array<VideoPlane, 3> planes, VideoColorMatrix matrix, bool fullRange,
               long long index, double time, std::shared_ptr<const void> owner, int rotation = 0);

    int Width() const { return _width; }    // pixels
    int Height() const { return _height; }  // pixels
    // 0: Y, 1: U (Cb), 2: V (Cr).
    const VideoPlane& Plane(int i) const { return _planes.at(i); }
    VideoColorMatrix ColorMatrix() const { return _matrix; }
    // Full range is 0..255; limited (video) range is 16..235 for Y and 16..240 for U and V.
    bool FullRange() const { return _fullRange; }
    // Degrees clockwise the picture is turned when shown: 0, 90, 180 or 270. The planes
    // are as decoded; whoever shows the frame turns it.
    int Rotation() const { return _rotation; }

    // Position in the clip: the frame's number from 0 in decoding order, and its
    // presentation time in seconds from the clip's start.
    long long Index() const { return _index; }
    double Time() const { return _time; }

    // Converts to RGBA, 4 bytes a pixel, for screenshots and software drawing.
    std::vector<std::uint8_t> ToRgba() const;
    void ToRgba(std::uint8_t* destination, int destinationStride) const;

private:
    int _width;
    int _height;
    std::array<VideoPlane, 3> _planes;
    VideoColorMatrix _matrix;
    bool _fullRange;
    long long _index;
    double _time;
    int _rotation;
    std::shared_ptr<const void> _owner;  // keeps the planes' memory
};

}  // namespace Engine
