#include "platform/sdl/TextBlocks.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

TextBlocks::TextBlocks() : table_(kBlocks) {
    text_.reserve(kTextBytes);
    copies_.reserve(kCopies);
}

std::uint64_t TextBlocks::Hash(const Key& key, std::string_view text) {
    std::uint64_t h = 1469598103934665603ULL;
    for (const char ch : text) h = Mix(h, static_cast<unsigned char>(ch));
    h = Mix(h, std::bit_cast<std::uint64_t>(Vec2{key.box.x, key.box.y}));
    h = Mix(h, std::bit_cast<std::uint64_t>(Vec2{key.box.w, key.box.h}));
    h = Mix(h, std::uint64_t(key.pixelSize) << 32 | std::bit_cast<std::uint32_t>(key.tint));
    h = Mix(h, std::uint64_t(key.style.hAlign) << 16 | std::uint64_t(key.style.vAlign) << 8 |
                   std::uint64_t(key.style.wrap));
    h ^= h >> 29;
    return h | 1;  // never 0, the empty mark
}

bool TextBlocks::SameKey(const Key& a, const Key& b) {
    return a.box == b.box && a.pixelSize == b.pixelSize &&
           std::bit_cast<std::uint32_t>(a.tint) == std::bit_cast<std::uint32_t>(b.tint) &&
           a.style.hAlign == b.style.hAlign && a.style.vAlign == b.style.vAlign &&
           a.style.wrap == b.style.wrap;
}

bool TextBlocks::Find(const Key& key, std::string_view text, std::uint64_t generation) {
    found_ = {};
    if (generation != generation_) {
        Forget();
        generation_ = generation;
        return false;
    }
    const std::uint64_t hash = Hash(key, text);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = hash & mask; table_[i].hash != 0; i = (i + 1) & mask) {
        const Block& b = table_[i];
        if (b.hash == hash && b.length == text.size() && SameKey(b.key, key) &&
            std::memcmp(text_.data() + b.text, text.data(), text.size()) == 0) {
            found_ = {copies_.data() + b.first, b.count};
            return true;
        }
    }
    return false;
}

void TextBlocks::Keep(const Key& key, std::string_view text, std::uint64_t generation,
                      std::span<const Copy> copies) {
    found_ = copies;
    if (generation != generation_) {
        Forget();
        generation_ = generation;
    }
    const auto fits = [&] {
        return text_.size() + text.size() <= kTextBytes &&
               copies_.size() + copies.size() <= kCopies;
    };
    if (used_ * 2 >= table_.size() || !fits()) Forget();
    if (!fits()) return;
    const std::uint64_t hash = Hash(key, text);
    const std::size_t mask = table_.size() - 1;
    std::size_t i = hash & mask;
    while (table_[i].hash != 0) i = (i + 1) & mask;
    table_[i] = {hash,
                 key,
                 std::uint32_t(text_.size()),
                 std::uint32_t(text.size()),
                 std::uint32_t(copies_.size()),
                 std::uint32_t(copies.size())};
    text_.insert(text_.end(), text.begin(), text.end());
    copies_.insert(copies_.end(), copies.begin(), copies.end());
    found_ = {copies_.data() + table_[i].first, copies.size()};
    ++used_;
}

void TextBlocks::Forget() {
    std::fill(table_.begin(), table_.end(), Block{});
    used_ = 0;
    text_.clear();
    copies_.clear();
}

}  // namespace platform
