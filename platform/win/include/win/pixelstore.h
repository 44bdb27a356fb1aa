// Storage for pixel buffers. Small buffers come from the heap; those of a
// huge page (2 MiB) or more get a mapping of their own that starts on a huge
// page, asks the kernel for huge pages over its whole huge pages only, and
// is faulted in at once: a full-window buffer then costs a few page faults
// instead of a thousand, and takes no more memory than its own size. Where
// the kernel refuses either request the buffer is an ordinary mapping. The
// last three freed are kept for the next buffers of about their size. Meant
// for buffers written whole as soon as they are made (a vector filled or
// copied), not for ones grown a pixel at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TC_PIXELS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TC_PIXELS_FROM_HEAP 1
#endif
#endif

namespace gdi {

// The size from which a buffer has a mapping of its own.
inline constexpr std::size_t kMappedPixelBytes = std::size_t{2} << 20;
// Under AddressSanitizer every buffer comes from the heap, so that the
// sanitizer still checks each access to it.
#ifdef TC_PIXELS_FROM_HEAP
inline constexpr bool kPixelsMapped = false;
#else
inline constexpr bool kPixelsMapped = true;
#endif

// `bytes` (at least kMappedPixelBytes) of writable memory, not cleared; throws
// std::bad_alloc when there is none. Freed with UnmapPixels and the same size.
void* MapPixels(std::size_t bytes);
void UnmapPixels(void* at, std::size_t bytes) noexcept;

template <class T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    if (n * sizeof(T) >= kMappedPixelBytes) return static_cast<T*>(MapPixels(n * sizeof(T)));
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* at, std::size_t n) noexcept {
    if (n * sizeof(T) >= kMappedPixelBytes) {
      UnmapPixels(at, n * sizeof(T));
    } else {
      std::allocator<T>().deallocate(at, n);
    }
  }
  template <class U>
  bool operator==(const PixelAllocator<U>&) const noexcept {
    return true;
  }
};

using PixelVector = std::vector<std::uint32_t, PixelAllocator<std::uint32_t>>;

}  // namespace gdi
