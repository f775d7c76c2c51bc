/*
 * Saves and loads RGBA pictures as PNG through the stb libraries. A write goes through three
 * steps: CreateTemporary opens a fresh file beside the target, WriteFile encodes into it and
 * closes it, and WritePng renames it over the target or removes it on failure. A read decodes the
 * whole file before it touches the caller's image.
 */
#include "platform/render/Png.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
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

// stb calls this with each piece of output and takes no result back, so a short write is
// remembered in the sink for WriteFile to check.
void WriteChunk(void* context, void* data, int size) {
    auto* sink = static_cast<PngSink*>(context);
    if (std::fwrite(data, 1, std::size_t(size), sink->file) != std::size_t(size))
        sink->failed = true;
}

std::string Errno() {
    return std::strerror(errno);
}

// A temporary file of this write's own next to `path`: two processes (or threads) writing one
// screenshot each write their own and rename it over, never into each other's.
File CreateTemporary(const std::string& path, std::string& temp) {
    // The process id separates processes and the atomic counter separates threads, giving names
    // such as shot.png.tmp.41.0 and shot.png.tmp.41.1.
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(serial++);
        // O_EXCL makes an existing name fail with EEXIST instead of opening another writer's file.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            File file{::fdopen(fd, "wb")};
            if (!file) {
                ::close(fd);
                ::unlink(temp.c_str());
            }
            return file;
        }
        if (errno != EEXIST) break;  // a leftover of an earlier process of the same id
    }
    return File{};
}

PngResult WriteFile(File file, const std::string& path, const RgbaImage& image) {
    PngSink sink{file.get()};
    const int ok = stbi_write_png_to_func(WriteChunk, &sink, image.width, image.height, 4,
                                          image.pixels.data(), image.width * 4);
    if (!ok) return PngResult::Fail("cannot encode PNG " + path);
    if (sink.failed) return PngResult::Fail("cannot write PNG " + path + ": " + Errno());
    // Closing flushes the last buffered bytes, so a full disk may show up only here; release()
    // keeps FileCloser from closing twice.
    if (std::fclose(file.release()) != 0)
        return PngResult::Fail("cannot write PNG " + path + ": " + Errno());
    return {};
}

}  // namespace

PngResult WritePng(const std::string& path, const RgbaImage& image) {
    if (image.empty() || image.pixels.size() != std::size_t(image.width) * image.height * 4)
        return PngResult::Fail("cannot write PNG " + path + ": the image is empty");
    std::string temp;
    File file = CreateTemporary(path, temp);
    if (!file) return PngResult::Fail("cannot write PNG " + path + ": " + Errno());
    if (PngResult r = WriteFile(std::move(file), path, image); !r) {
        std::remove(temp.c_str());
        return r;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // The message is built before the removal, which could change errno.
        PngResult r = PngResult::Fail("cannot write PNG " + path + ": " + Errno());
        std::remove(temp.c_str());
        return r;
    }
    return {};
}

PngResult ReadPng(const std::string& path, RgbaImage& out) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds, so the decoded bytes match
    // RgbaImage's w * h * 4.
    std::unique_ptr<stbi_uc, void (*)(void*)> data{stbi_load(path.c_str(), &w, &h, &channels, 4),
                                                   stbi_image_free};
    if (!data) return PngResult::Fail("cannot read PNG " + path + ": " + stbi_failure_reason());
    out = RgbaImage(w, h);
    std::memcpy(out.pixels.data(), data.get(), out.pixels.size());
    return {};
}

}  // namespace platform
