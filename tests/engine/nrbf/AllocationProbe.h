#pragma once
// Records the largest single heap request made between Start and Stop, so a test can show that a forged
// length in a stream never turns into a big allocation.
#include <cstddef>

namespace nrbf_test {

class AllocationProbe {
 public:
  AllocationProbe();
  ~AllocationProbe();
  std::size_t Largest() const;
};

}  // namespace nrbf_test
