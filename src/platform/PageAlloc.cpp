// Zeroed page blocks: anonymous mappings on POSIX, calloc elsewhere and under the sanitizers.
#include "platform/PageAlloc.h"

#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZDL_PAGES_FROM_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ZDL_SANITIZE) || defined(ZDL_FUZZ) || defined(_WIN32)
#define ZDL_PAGES_FROM_HEAP 1
#endif

#ifndef ZDL_PAGES_FROM_HEAP
#include <sys/mman.h>
#endif

namespace zdl {

#ifdef ZDL_PAGES_FROM_HEAP

void* allocateZeroedPages(std::size_t n) { return std::calloc(n, 1); }

void releaseZeroedPages(void* p, std::size_t) noexcept { std::free(p); }

#else

void* allocateZeroedPages(std::size_t n) {
  // Fresh anonymous pages are zero and become resident only when touched.
  void* p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void releaseZeroedPages(void* p, std::size_t n) noexcept {
  if (p) munmap(p, n);
}

#endif

}  // namespace zdl
