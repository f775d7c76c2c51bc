/*
 * Remembers the glyph copies laid out for a piece of text, so that an unchanged label can skip
 * layout. Find looks up a block by hash, then by its text and key; after a miss, Keep stores the
 * caller's copies. Both leave the result in found_ and first drop all blocks from another
 * generation.
 */
#include "platform/sdl/TextBlocks.h"

#include <bit>

namespace platform {
namespace {

// A screen or two of labels; a score changing every frame fills it in a few hundred frames.
constexpr std::size_t kBlocks = 1024;  // half of them used at most
constexpr std::size_t kTextBytes = 32 * 1024;
constexpr std::size_t kCopies = 8 * 1024;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    return (h ^ v) * 1099511628211ULL;
}

}  // namespace

TextBlocks::TextBlocks() : kept_(kBlocks, kTextBytes, kCopies) {}

std::uint64_t TextBlocks::Hash(const Key& key, std::string_view text) {
    std::uint64_t h = 1469598103934665603ULL;
    for (const char ch : text) h = Mix(h, static_cast<unsigned char>(ch));
    h = Mix(h, std::bit_cast<std::uint64_t>(Vec2{key.box.x, key.box.y}));
    h = Mix(h, std::bit_cast<std::uint64_t>(Vec2{key.box.w, key.box.h}));
    h = Mix(h, std::uint64_t(key.pixelSize) << 32 | std::bit_cast<std::uint32_t>(key.tint));
    // Each field gets its own byte: hAlign 1, vAlign 2, wrap 1 pack to 0x010201.
    h = Mix(h, std::uint64_t(key.style.hAlign) << 16 | std::uint64_t(key.style.vAlign) << 8 |
                   std::uint64_t(key.style.wrap));
    // Multiplication carries only upwards, so pixelSize, mixed in above bit 31, reaches the low
    // bits only through this fold.
    h ^= h >> 29;
    return h | 1;  // never 0, the empty mark
}

bool TextBlocks::SameKey(const Key& a, const Key& b) {
    return a.box == b.box && a.pixelSize == b.pixelSize &&
           std::bit_cast<std::uint32_t>(a.tint) == std::bit_cast<std::uint32_t>(b.tint) &&
           a.style.hAlign == b.style.hAlign && a.style.vAlign == b.style.vAlign &&
           a.style.wrap == b.style.wrap;
}

bool TextBlocks::Renew(std::uint64_t generation) {
    if (generation == generation_) return false;
    kept_.Forget();
    generation_ = generation;
    return true;
}

bool TextBlocks::Find(const Key& key, std::string_view text, std::uint64_t generation) {
    found_ = {};
    if (Renew(generation)) return false;
    const auto found =
        kept_.Find(Hash(key, text), text, [&](const Key& kept) { return SameKey(kept, key); });
    found_ = found.items;
    // Tests extra, not items, so a kept block with no copies is still a hit.
    return found.extra != nullptr;
}

void TextBlocks::Keep(const Key& key, std::string_view text, std::uint64_t generation,
                      std::span<const Copy> copies) {
    // Refers to the caller's own copies, which must outlive any use of found_.
    found_ = copies;
    Renew(generation);
    kept_.Keep(Hash(key, text), key, text, copies);
}

}  // namespace platform
