// A machine that runs out of memory at the worst moment: once armed, every
// allocation of at least the given size fails as the standard operator new
// fails when memory is gone (the new handler is called, and without one
// std::bad_alloc is thrown). Kept alone in its file so that no caller is
// inlined next to the replaced operators.

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> s_FailFrom{0};
}

namespace Velmora::Ossward::UI::Testing {
void FailAllocationsFrom(std::size_t bytes) { s_FailFrom = bytes; }
}  // namespace Velmora::Ossward::UI::Testing

void* operator new(std::size_t size) {
  for (;;) {
    const std::size_t from = s_FailFrom.load(std::memory_order_relaxed);
    if (from == 0 || size < from) {
      if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    }
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The library's temporary buffers take memory without exceptions and give it
// back through the plain delete above: both sides must be these.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
