// A device that runs out of memory at the worst moment: the next large
// allocation fails once. Kept alone in its file so that no caller is inlined
// next to the replaced operators.

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> s_FailNextFrom{0};
}

namespace Velmora::Ossward::Progress::Testing {
void FailNextLargeAllocation(std::size_t bytes) { s_FailNextFrom = bytes; }
}  // namespace Velmora::Ossward::Progress::Testing

void* operator new(std::size_t size) {
  std::size_t limit = s_FailNextFrom.load(std::memory_order_relaxed);
  if (limit != 0 && size >= limit && s_FailNextFrom.compare_exchange_strong(limit, 0)) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace Velmora::Ossward::Progress::Testing {
// Whether the armed failure is still waiting: no large allocation came.
bool LargeAllocationArmed() { return s_FailNextFrom.load() != 0; }
}  // namespace Velmora::Ossward::Progress::Testing
