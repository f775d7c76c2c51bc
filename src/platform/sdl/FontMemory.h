#pragma once
// The memory FreeType works in. Loading and rasterising a glyph takes and gives back buffers
// every time (the outline, the hinter's tables, the bitmap), so a glyph first drawn in the middle
// of play would reach the heap. Here those buffers come from free lists of power-of-two blocks,
// carved from large chunks and kept once taken: drawing a new glyph reuses memory the last one
// gave back, and a block of a size not needed before is cut from the chunk at hand. The heap
// is reached only when a chunk runs out. Single-threaded, like the text cache that owns it.
#include <ft2build.h>
#include FT_SYSTEM_H

#include <array>
#include <cstddef>
#include <vector>

namespace platform {

class FontMemory {
public:
    FontMemory();
    ~FontMemory();
    FontMemory(const FontMemory&) = delete;
    FontMemory& operator=(const FontMemory&) = delete;

    // For FT_New_Library; valid as long as this lives.
    FT_Memory memory() { return &rec_; }

private:
    // Blocks of 2^kMinShift .. 2^kMaxShift bytes; a larger request goes to the heap each time.
    // Blocks up to 2^kChunkedShift are cut from chunks of kChunk bytes, larger ones taken from
    // the heap one by one (and kept all the same).
    static constexpr int kMinShift = 5;
    static constexpr int kMaxShift = 20;
    static constexpr int kChunkedShift = 16;
    static constexpr std::size_t kChunk = std::size_t{512} << 10;
    static constexpr int kClasses = kMaxShift - kMinShift + 1;

    void* Take(std::size_t bytes);
    void Give(void* block) noexcept;
    static std::size_t Capacity(void* block) noexcept;

    static void* Alloc(FT_Memory m, long size);
    static void Free(FT_Memory m, void* block);
    static void* Realloc(FT_Memory m, long current, long wanted, void* block);

    FT_MemoryRec_ rec_;
    std::array<void*, kClasses> free_{};  // each block's first word links to the next
    std::vector<void*> chunks_;
    char* cut_ = nullptr;  // the unused end of the newest chunk
    std::size_t left_ = 0;
};

}  // namespace platform
