#include "platform/audio/Wav.h"

#include <fstream>
#include <stdexcept>

namespace platform {

namespace {
// WAV is little-endian whatever the host, so bytes are written one by one into a buffer sized
// up front.
class Writer {
public:
    explicit Writer(std::size_t size) : out_(size) {}
    void Put(std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out_[pos_++] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void Tag(const char (&tag)[5]) {
        for (int i = 0; i < 4; ++i) out_[pos_++] = static_cast<std::uint8_t>(tag[i]);
    }
    std::vector<std::uint8_t> Take() { return std::move(out_); }

private:
    std::vector<std::uint8_t> out_;
    std::size_t pos_ = 0;
};
}  // namespace

std::vector<std::uint8_t> EncodeWav(const ClipSamples& clip) {
    const auto channels = static_cast<std::uint32_t>(clip.channels);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    Writer w(44 + dataBytes);
    w.Tag("RIFF");
    w.Put(36 + dataBytes, 4);
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.Put(16, 4);  // PCM format chunk size
    w.Put(1, 2);   // PCM
    w.Put(channels, 2);
    w.Put(rate, 4);
    w.Put(rate * channels * 2, 4);  // bytes per second
    w.Put(channels * 2, 2);         // bytes per frame
    w.Put(16, 2);                   // bits per sample
    w.Tag("data");
    w.Put(dataBytes, 4);
    for (std::int16_t s : clip.samples) w.Put(static_cast<std::uint16_t>(s), 2);
    return w.Take();
}

void WriteWav(const std::filesystem::path& file, const ClipSamples& clip) {
    const auto bytes = EncodeWav(clip);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}

}  // namespace platform
