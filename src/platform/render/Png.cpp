/*
 * Saves and loads RGBA images as PNG through the stb libraries, whose implementations are compiled
 * in here. WritePng has WriteFile encode to a temporary file, then renames that onto the target
 * once it has closed without error. ReadPng decodes into a new image and leaves the caller's
 * untouched on failure.
 */
#include "platform/render/Png.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace platform {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct PngSink {
    std::FILE* file;
    bool failed = false;
};

// The callback can't return an error to stb, so a short write is noted in the sink for WriteFile
// to check after encoding.
void WriteChunk(void* context, void* data, int size) {
    auto* sink = static_cast<PngSink*>(context);
    if (std::fwrite(data, 1, std::size_t(size), sink->file) != std::size_t(size))
        sink->failed = true;
}

std::string Errno() {
    return std::strerror(errno);
}

PngResult WriteFile(const std::string& path, const RgbaImage& image) {
    File file{std::fopen(path.c_str(), "wb")};
    if (!file) return PngResult::Fail("cannot write PNG " + path + ": " + Errno());
    PngSink sink{file.get()};
    const int ok = stbi_write_png_to_func(WriteChunk, &sink, image.width, image.height, 4,
                                          image.pixels.data(), image.width * 4);
    if (!ok) return PngResult::Fail("cannot encode PNG " + path);
    if (sink.failed) return PngResult::Fail("cannot write PNG " + path + ": " + Errno());
    // Closing flushes buffered data, so a full disk may show only here. The release keeps
    // FileCloser from closing the file a second time.
    if (std::fclose(file.release()) != 0)
        return PngResult::Fail("cannot write PNG " + path + ": " + Errno());
    return {};
}

}  // namespace

PngResult WritePng(const std::string& path, const RgbaImage& image) {
    if (image.empty() || image.pixels.size() != std::size_t(image.width) * image.height * 4)
        return PngResult::Fail("cannot write PNG " + path + ": the image is empty");
    const std::string temp = path + ".tmp";
    if (PngResult r = WriteFile(temp, image); !r) {
        std::remove(temp.c_str());
        return r;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // The message is built before the remove, which could overwrite errno.
        PngResult r = PngResult::Fail("cannot write PNG " + path + ": " + Errno());
        std::remove(temp.c_str());
        return r;
    }
    return {};
}

PngResult ReadPng(const std::string& path, RgbaImage& out) {
    int w = 0, h = 0, channels = 0;
    // The 4 asks stb for RGBA whatever the file holds; `channels` receives the file's own count.
    std::unique_ptr<stbi_uc, void (*)(void*)> data{stbi_load(path.c_str(), &w, &h, &channels, 4),
                                                   stbi_image_free};
    if (!data) return PngResult::Fail("cannot read PNG " + path + ": " + stbi_failure_reason());
    out = RgbaImage(w, h);
    std::memcpy(out.pixels.data(), data.get(), out.pixels.size());
    return {};
}

}  // namespace platform
