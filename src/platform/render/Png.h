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

// Writes a temporary file of its own next to the target first and renames it over, so a reader
// (a test, a tool watching for screenshots) never sees half a file, a failed write leaves an
// older file intact, and two writers of one path each leave a whole picture.
PngResult WritePng(const std::string& path, const RgbaImage& image);
// Any PNG, converted to 8-bit RGBA.
PngResult ReadPng(const std::string& path, RgbaImage& out);

}  // namespace platform
