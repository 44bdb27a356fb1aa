// Mappings of big pixel buffers.

#include "win/pixelstore.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <mutex>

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

// Freed buffers, the last few, kept for the next of their size or a little
// smaller: a buffer made again and again (a copy per frame, a texture remade)
// then costs no mapping and no faults.
constexpr std::size_t kKept = 3;
struct Kept {
  void* at = nullptr;
  std::size_t length = 0;
};
std::mutex g_keptLock;
std::array<Kept, kKept> g_kept;  // oldest first

void* TakeKept(std::size_t length) {
  std::lock_guard<std::mutex> lock(g_keptLock);
  std::size_t best = kKept;
  for (std::size_t i = 0; i < kKept; ++i) {
    const Kept& k = g_kept[i];
    if (k.at && k.length >= length && k.length - length <= length / 4 &&
        (best == kKept || k.length < g_kept[best].length))
      best = i;
  }
  if (best == kKept) return nullptr;
  const Kept taken = g_kept[best];
  for (std::size_t i = best; i + 1 < kKept; ++i) g_kept[i] = g_kept[i + 1];
  g_kept[kKept - 1] = Kept{};
  if (taken.length > length) munmap(static_cast<char*>(taken.at) + length, taken.length - length);
  return taken.at;
}

void Keep(void* at, std::size_t length) {
  Kept oldest;
  {
    std::lock_guard<std::mutex> lock(g_keptLock);
    std::size_t slot = 0;
    while (slot < kKept && g_kept[slot].at) ++slot;
    if (slot == kKept) {
      oldest = g_kept[0];
      for (std::size_t i = 0; i + 1 < kKept; ++i) g_kept[i] = g_kept[i + 1];
      slot = kKept - 1;
    }
    g_kept[slot] = Kept{at, length};
  }
  if (oldest.at) munmap(oldest.at, oldest.length);
}

}  // namespace

void* MapPixels(std::size_t bytes) {
  const std::size_t length = PageRounded(bytes);
  if (length > SIZE_MAX - kHugePage) throw std::bad_alloc();
  if (void* kept = TakeKept(length)) return kept;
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
  if (at) Keep(at, PageRounded(bytes));
}

#endif

}  // namespace gdi
