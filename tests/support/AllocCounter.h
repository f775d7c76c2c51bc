#pragma once
// Counts heap allocations while armed, so a test can show a steady frame allocates nothing.
// The replacement operator new lives in its own file: inlined into other code it would trip
// the compiler's new/free pairing checks.
namespace rendertest {

class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    long count() const;
};

}  // namespace rendertest
