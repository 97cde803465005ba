// Zeroed page blocks on Windows: committed virtual memory, whose pages are
// zero and become resident only when touched.
#include "platform/PageAlloc.h"

#include <windows.h>

namespace zdl {

void* allocateZeroedPages(std::size_t n, std::size_t) {
  return VirtualAlloc(nullptr, n, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void releaseZeroedPages(void* p, std::size_t) noexcept {
  if (p) VirtualFree(p, 0, MEM_RELEASE);
}

}  // namespace zdl
