// Mappings of big pixel buffers.

#include "win/pixelstore.h"

#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace gdi {

#ifdef TC_PIXELS_FROM_HEAP

void* MapPixels(std::size_t bytes) { return ::operator new(bytes); }
void UnmapPixels(void* at, std::size_t) noexcept { ::operator delete(at); }

#else

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

std::size_t PageRounded(std::size_t bytes) {
  static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

}  // namespace

void* MapPixels(std::size_t bytes) {
  const std::size_t length = PageRounded(bytes);
  if (length > SIZE_MAX - kHugePage) throw std::bad_alloc();
  // A huge page longer than needed, then cut to start on a huge page.
  void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto base = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t start = (base + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t end = start + length, mappedEnd = base + length + kHugePage;
  if (start > base) munmap(mapped, start - base);
  if (mappedEnd > end) munmap(reinterpret_cast<void*>(end), mappedEnd - end);
  auto* at = reinterpret_cast<void*>(start);
  // Huge pages only where a whole one is used, so the buffer takes no more
  // memory than its size; a refusal leaves ordinary pages.
  if (const std::size_t whole = length & ~(kHugePage - 1)) madvise(at, whole, MADV_HUGEPAGE);
  // Faulted in by one call rather than one fault a page (kernels before
  // 5.14 refuse, and the pages come as they are first written).
  madvise(at, length, MADV_POPULATE_WRITE);
  return at;
}

void UnmapPixels(void* at, std::size_t bytes) noexcept {
  if (at) munmap(at, PageRounded(bytes));
}

#endif

}  // namespace gdi
