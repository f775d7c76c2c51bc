#pragma once
// Counts heap allocations while armed, so a test can show a steady frame allocates nothing.
// Linking ld_test_alloc replaces the global operator new of the whole test program; the
// replacement lives in its own file, since inlined into other code it would trip the
// compiler's new/free pairing checks.
namespace test_support {

class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    long count() const;
};

}  // namespace test_support
