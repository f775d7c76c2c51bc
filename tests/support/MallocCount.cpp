#include "MallocCount.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LD_NO_MALLOC_COUNT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define LD_NO_MALLOC_COUNT 1
#endif
#endif

namespace {
std::atomic<long long> gCalls{0};
std::atomic<bool> gStacks{false};
}  // namespace

#ifndef LD_NO_MALLOC_COUNT
namespace {
// The stack of an allocation, written without allocating (backtrace itself may, the first time
// on a thread: that allocation is not followed into).
void PrintStack() {
    static thread_local bool inside = false;
    if (inside) return;
    inside = true;
    void* frames[32];
    const int n = backtrace(frames, 32);
    static constexpr char kStart[] = "allocation:\n";
    if (write(2, kStart, sizeof kStart - 1) >= 0) backtrace_symbols_fd(frames + 2, n - 2, 2);
    inside = false;
}

void Count() {
    gCalls.fetch_add(1, std::memory_order_relaxed);
    if (gStacks.load(std::memory_order_relaxed)) PrintStack();
}
}  // namespace

// glibc's own entry points, which a program replacing malloc may call.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
    Count();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    Count();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    Count();
    return __libc_realloc(p, n);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(std::size_t align, std::size_t n) {
    Count();
    return __libc_memalign(align, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) {
    Count();
    return __libc_memalign(align, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) {
    Count();
    void* p = __libc_memalign(align, n);
    // Failure is reported by the return value, and *out is left untouched.
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}
#endif

namespace malloc_count {

bool Available() {
#ifdef LD_NO_MALLOC_COUNT
    return false;
#else
    return true;
#endif
}

long long Total() {
    return gCalls.load(std::memory_order_relaxed);
}

void PrintStacks(bool on) {
    if (on) {  // backtrace loads its unwinder on first use: not in the allocations followed
        void* frame[1];
        backtrace(frame, 1);
    }
    gStacks.store(on, std::memory_order_relaxed);
}

}  // namespace malloc_count
