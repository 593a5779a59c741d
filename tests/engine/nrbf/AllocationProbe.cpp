/*
 * A probe starts a fresh largest-request mark in alloc_watch and Largest reads that mark back.
 */
#include "tests/engine/nrbf/AllocationProbe.h"

#include "tests/support/AllocationWatch.h"

namespace nrbf_test {

AllocationProbe::AllocationProbe() { alloc_watch::ResetLargest(); }

AllocationProbe::~AllocationProbe() = default;

std::size_t AllocationProbe::Largest() const { return alloc_watch::Largest(); }

}  // namespace nrbf_test
