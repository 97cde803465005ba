// Zeroed page blocks on POSIX: anonymous mappings, calloc under the sanitizers.
#include "platform/PageAlloc.h"

#include <algorithm>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZDL_PAGES_FROM_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ZDL_SANITIZE) || defined(ZDL_FUZZ)
#define ZDL_PAGES_FROM_HEAP 1
#endif

#ifndef ZDL_PAGES_FROM_HEAP
#include <sys/mman.h>
#endif

namespace zdl {

#ifdef ZDL_PAGES_FROM_HEAP

void* allocateZeroedPages(std::size_t n, std::size_t) { return std::calloc(n, 1); }

void releaseZeroedPages(void* p, std::size_t) noexcept { std::free(p); }

#else

void* allocateZeroedPages(std::size_t n, std::size_t resident) {
  // Fresh anonymous pages are zero and become resident only when touched.
  void* p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
#ifdef MADV_POPULATE_WRITE
  // One call instead of a fault per page; older kernels refuse it, and then
  // the pages simply come on first touch.
  if (resident > 0) madvise(p, std::min(resident, n), MADV_POPULATE_WRITE);
#else
  (void)resident;
#endif
  return p;
}

void releaseZeroedPages(void* p, std::size_t n) noexcept {
  if (p) munmap(p, n);
}

#endif

}  // namespace zdl
