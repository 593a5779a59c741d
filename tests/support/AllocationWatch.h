#pragma once
// Watches the heap allocations of a test or benchmark program, to show that a path allocates nothing, or
// nothing large. Include it in exactly one file of a program: it replaces the global operator new.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace alloc_watch {

/// Allocations since the program started (assignable, to count from zero).
inline std::atomic<long> g_count{0};
/// The largest single request since the last ResetLargest.
inline std::atomic<std::size_t> g_largest{0};

inline long Count() { return g_count.load(std::memory_order_relaxed); }
inline void ResetLargest() { g_largest.store(0, std::memory_order_relaxed); }
inline std::size_t Largest() { return g_largest.load(std::memory_order_relaxed); }

inline void* Allocate(std::size_t n) {
  g_count.fetch_add(1, std::memory_order_relaxed);
  std::size_t seen = g_largest.load(std::memory_order_relaxed);
  while (n > seen && !g_largest.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace alloc_watch

void* operator new(std::size_t n) { return alloc_watch::Allocate(n); }
void* operator new[](std::size_t n) { return alloc_watch::Allocate(n); }
// The standard library's temporary buffers (std::stable_sort) ask through the nothrow forms; they must
// come from, and go back to, the same allocator as the others.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return alloc_watch::Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
