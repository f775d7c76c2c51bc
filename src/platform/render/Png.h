#pragma once
// PNG files for screenshots and golden images.
#include <string>

#include "platform/render/RgbaImage.h"

namespace platform {

// Success, or a message that names the file and what went wrong, fit to show a developer.
struct PngResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
    static PngResult Fail(std::string message) { return {false, std::move(message)}; }
};

// Writes next to the target first and renames over it, so a reader (a test, a tool watching
// for screenshots) never sees half a file and a failed write leaves an older file intact.
PngResult WritePng(const std::string& path, const RgbaImage& image);
// Any PNG, converted to 8-bit RGBA.
PngResult ReadPng(const std::string& path, RgbaImage& out);

}  // namespace platform
