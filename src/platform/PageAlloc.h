// Zeroed memory blocks taken from the operating system page by page.
#pragma once

#include <cstddef>

namespace zdl {

// Returns n bytes of zero-filled memory, or nullptr when the system has none.
// In normal builds the block is mapped straight from the system, so pages
// that are never touched cost no resident memory and a block costs the same
// whatever the heap held before. Sanitizer and fuzz builds, and platforms
// without such a mapping, use calloc so that overruns stay visible to the
// sanitizer. The first `resident` bytes, which the caller is about to fill,
// are mapped in at once where the system can, cheaper than a fault per page.
// Release the block with releaseZeroedPages and the same n.
void* allocateZeroedPages(std::size_t n, std::size_t resident = 0);
void releaseZeroedPages(void* p, std::size_t n) noexcept;

}  // namespace zdl
