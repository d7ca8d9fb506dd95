/*
 * Records 16-bit samples to a WAV file behind a 44-byte header that is written twice. The
 * constructor writes it with a length of zero to reserve its place, Append adds data and counts
 * frames, and Close writes it again with the final count. A null _file means the recording is
 * over, by Close or by Fail, and further calls then do nothing.
 */
#include "engine/audio/WavWriter.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

namespace Engine {
namespace {

// Stores the low 16 bits, lowest byte first, whatever the machine's byte order: 0x1234 becomes 34
// 12.
void Put16(std::uint8_t* at, std::uint32_t value) {
    at[0] = value & 0xff;
    at[1] = (value >> 8) & 0xff;
}
void Put32(std::uint8_t* at, std::uint32_t value) {
    Put16(at, value & 0xffff);
    Put16(at + 2, value >> 16);
}

constexpr int HeaderBytes = 44;
// A WAV's sizes are 32-bit: the recording stops short of them.
constexpr std::int64_t MostDataBytes = std::numeric_limits<std::uint32_t>::max() - HeaderBytes;

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& file, int channels, int sampleRate)
    : _path(file), _channels(channels), _sampleRate(sampleRate) {
    _file = std::fopen(file.c_str(), "wb");
    if (!_file) throw InvalidOperationError("cannot write " + file.string() + ": " + std::strerror(errno));
    WriteHeader();
}

WavWriter::~WavWriter() {
    try {
        Close();
    } catch (const InvalidOperationError& e) {
        Log::Error("{}", e.what());
    }
}

// The reason is taken before fclose, which may change errno. Clearing _file keeps the destructor
// from closing it again.
void WavWriter::Fail() {
    const std::string why = std::strerror(errno ? errno : EIO);
    std::fclose(_file);
    _file = nullptr;
    throw InvalidOperationError("sound recording " + _path.string() + " stopped: " + why);
}

// One second of 48000 Hz stereo has 192000 data bytes, so the RIFF size is 192036: the header
// without its first 8 bytes, plus the data. The final seek to the end lets Append carry on behind
// the existing data.
void WavWriter::WriteHeader() {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(_frames * _channels * 2);
    std::array<std::uint8_t, HeaderBytes> h{};
    std::memcpy(&h[0], "RIFF", 4);
    Put32(&h[4], 36 + dataBytes);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    Put32(&h[16], 16);
    Put16(&h[20], 1);  // PCM
    Put16(&h[22], static_cast<std::uint32_t>(_channels));
    Put32(&h[24], static_cast<std::uint32_t>(_sampleRate));
    Put32(&h[28], static_cast<std::uint32_t>(_sampleRate * _channels * 2));
    Put16(&h[32], static_cast<std::uint32_t>(_channels * 2));
    Put16(&h[34], 16);
    std::memcpy(&h[36], "data", 4);
    Put32(&h[40], dataBytes);
    errno = 0;
    if (std::fseek(_file, 0, SEEK_SET) != 0 || std::fwrite(h.data(), 1, h.size(), _file) != h.size() ||
        std::fseek(_file, 0, SEEK_END) != 0 || std::fflush(_file) != 0)
        Fail();
}

void WavWriter::Append(std::span<const std::int16_t> samples) {
    if (!_file || samples.empty()) return;
    // Whole frames only: 5 samples in stereo count as 2 frames, and the fifth is not written.
    const std::int64_t frames = static_cast<std::int64_t>(samples.size()) / _channels;
    if ((_frames + frames) * _channels * 2 > MostDataBytes) {
        Log::Error("sound recording {} stopped: a WAV file holds at most 4 GB", _path.string());
        Close();
        return;
    }
    // Little-endian samples on every platform the game runs on.
    errno = 0;
    if (std::fwrite(samples.data(), sizeof(std::int16_t), frames * _channels, _file) !=
            static_cast<size_t>(frames * _channels) ||
        std::fflush(_file) != 0)
        Fail();
    // Counted only after the flush succeeded, since Close derives the header's sizes from it.
    _frames += frames;
}

// Goes out in chunks from one zeroed buffer: 10000 frames become 4096, 4096 and 1808.
void WavWriter::AppendSilence(std::int64_t frames) {
    constexpr std::int64_t ChunkFrames = 4096;
    _silence.resize(static_cast<size_t>(ChunkFrames * _channels));
    while (frames > 0) {
        const std::int64_t count = std::min(frames, ChunkFrames);
        Append(std::span<const std::int16_t>(_silence.data(), static_cast<size_t>(count * _channels)));
        frames -= count;
    }
}

void WavWriter::Close() {
    if (!_file) return;
    WriteHeader();
    errno = 0;
    const int closed = std::fclose(_file);
    // fclose ends the stream even when it fails, so the pointer is dropped before the throw.
    _file = nullptr;
    if (closed != 0)
        throw InvalidOperationError("sound recording " + _path.string() + ": " + std::strerror(errno ? errno : EIO));
}

}  // namespace Engine
