#pragma once
// Counts heap allocations at the C library's level: malloc, calloc, realloc and the aligned
// forms, which operator new, SDL, SDL_ttf and every other library all end up in. Linking
// MallocCount.cpp into a program replaces the C library's allocator entry points with counting
// ones that forward to it. Under a sanitizer, which owns malloc itself, nothing is counted.
namespace malloc_count {

// False when this build cannot count (address or thread sanitizer).
bool Available();
// Allocation calls since the program began, on every thread.
long long Total();
// While on, each allocation counted also writes its call stack to standard error (the
// program's own frames as addresses for addr2line, the libraries' with their symbols): what
// allocated where nothing should. Off by default; a no-op where nothing is counted.
void PrintStacks(bool on);

// The allocations of a stretch of a program, such as its frames after the first second: from
// Start() to Stop(), on every thread. Inline, so programs that link no engine code can use it.
class Span {
public:
    // `stacks`: each allocation counted also writes its stack (PrintStacks).
    void Start(bool stacks) {
        PrintStacks(stacks);  // before the count: it may allocate
        count_ = -Total();
    }
    // The allocations since Start() (since the program began when it never started).
    long long Stop() {
        PrintStacks(false);
        count_ += Total();
        return count_;
    }

private:
    long long count_ = 0;
};

}  // namespace malloc_count
