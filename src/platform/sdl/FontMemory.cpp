#include "platform/sdl/FontMemory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {
namespace {

// Each block starts with a header naming its class (or, past the largest, its size), padded so
// that what FreeType gets is aligned as malloc's would be.
struct alignas(std::max_align_t) Header {
    std::size_t cls;  // class index, or kLarge
    std::size_t bytes;
};
constexpr std::size_t kLarge = ~std::size_t{0};

Header* HeaderOf(void* block) {
    return static_cast<Header*>(block) - 1;
}

}  // namespace

FontMemory::FontMemory() : rec_{this, &Alloc, &Free, &Realloc} {
    chunks_.reserve(64);
}

FontMemory::~FontMemory() {
    // Blocks cut from chunks go with their chunk; the large ones were taken one by one.
    for (std::size_t cls = std::size_t(kChunkedShift - kMinShift + 1); cls < free_.size(); ++cls) {
        for (void* head = free_[cls]; head;) {
            void* next = *static_cast<void**>(head);
            std::free(HeaderOf(head));
            head = next;
        }
    }
    for (void* chunk : chunks_) std::free(chunk);
}

void* FontMemory::Take(std::size_t bytes) {
    int shift = kMinShift;
    while (shift <= kMaxShift && (std::size_t{1} << shift) < bytes) ++shift;
    if (shift > kMaxShift) {
        auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
        if (!h) return nullptr;
        *h = {kLarge, bytes};
        return h + 1;
    }
    const std::size_t cls = std::size_t(shift - kMinShift);
    if (void* block = free_[cls]) {
        free_[cls] = *static_cast<void**>(block);
        return block;
    }
    const std::size_t whole = sizeof(Header) + (std::size_t{1} << shift);
    Header* h = nullptr;
    if (shift <= kChunkedShift) {
        if (left_ < whole) {
            void* chunk = std::malloc(kChunk);
            if (!chunk) return nullptr;
            chunks_.push_back(chunk);
            cut_ = static_cast<char*>(chunk);
            left_ = kChunk;
        }
        h = reinterpret_cast<Header*>(cut_);
        cut_ += whole;
        left_ -= whole;
    } else {
        h = static_cast<Header*>(std::malloc(whole));
        if (!h) return nullptr;
    }
    *h = {cls, std::size_t{1} << shift};
    return h + 1;
}

void FontMemory::Give(void* block) noexcept {
    if (!block) return;
    Header* h = HeaderOf(block);
    if (h->cls == kLarge) return std::free(h);
    *static_cast<void**>(block) = free_[h->cls];
    free_[h->cls] = block;
}

std::size_t FontMemory::Capacity(void* block) noexcept {
    return HeaderOf(block)->bytes;
}

void* FontMemory::Alloc(FT_Memory m, long size) {
    return static_cast<FontMemory*>(m->user)->Take(std::size_t(size > 0 ? size : 1));
}

void FontMemory::Free(FT_Memory m, void* block) {
    static_cast<FontMemory*>(m->user)->Give(block);
}

void* FontMemory::Realloc(FT_Memory m, long current, long wanted, void* block) {
    auto* self = static_cast<FontMemory*>(m->user);
    if (!block) return self->Take(std::size_t(wanted));
    if (std::size_t(wanted) <= Capacity(block)) return block;
    void* grown = self->Take(std::size_t(wanted));
    if (!grown) return nullptr;  // FreeType keeps the old block and reports the error
    std::memcpy(grown, block, std::size_t(current < wanted ? current : wanted));
    self->Give(block);
    return grown;
}

}  // namespace platform
