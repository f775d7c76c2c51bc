#include "platform/memory/BlockPool.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::block_pool {

namespace {

constexpr std::size_t kChunkBytes = 256 * 1024;
constexpr std::size_t kClasses = kLargest / kGrain;

struct FreeBlock {
    FreeBlock* next;
};

class Pool {
public:
    void* Allocate(std::size_t bytes) {
        if (bytes > kLargest) {
            {
                std::lock_guard lock(mutex_);
                ++stats_.heapBlocks;
            }
            return ::operator new(bytes);
        }
        const std::size_t c = ClassOf(bytes);
        std::lock_guard lock(mutex_);
        ++stats_.blocksOut;
        if (FreeBlock* b = free_[c]) {
            free_[c] = b->next;
            return b;
        }
        return Carve((c + 1) * kGrain);
    }

    void Free(void* p, std::size_t bytes) noexcept {
        if (!p) return;
        if (bytes > kLargest) return ::operator delete(p);
        const std::size_t c = ClassOf(bytes);
        std::lock_guard lock(mutex_);
        --stats_.blocksOut;
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free_[c];
        free_[c] = b;
    }

    Stats GetStats() {
        std::lock_guard lock(mutex_);
        return stats_;
    }

private:
    static std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGrain; }

    void* Carve(std::size_t size) {
        if (left_ < size) {
            chunks_.push_back(std::make_unique<Slab>());
            next_ = chunks_.back()->bytes;
            left_ = kChunkBytes;
            ++stats_.chunks;
        }
        void* p = next_;
        next_ += size;
        left_ -= size;
        return p;
    }

    struct Slab {
        alignas(std::max_align_t) std::byte bytes[kChunkBytes];
    };

    // Routines run on the main thread; the lock only keeps a test's second thread safe.
    std::mutex mutex_;
    std::array<FreeBlock*, kClasses> free_{};
    std::vector<std::unique_ptr<Slab>> chunks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    Stats stats_;
};

// Never destroyed: a routine ending during the destruction of static objects still has a pool
// to return its frame to. Its chunks stay reachable, so leak checkers see no leak.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

}  // namespace

void* Allocate(std::size_t bytes) {
    return ThePool().Allocate(bytes);
}

void Free(void* p, std::size_t bytes) noexcept {
    ThePool().Free(p, bytes);
}

Stats GetStats() {
    return ThePool().GetStats();
}

}  // namespace platform::block_pool
