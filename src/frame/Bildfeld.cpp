// Frame allocation.
#include "frame/Bildfeld.h"

#include "runtime/Exception.h"
#include "platform/PageAlloc.h"

namespace zdl {

namespace {

constexpr std::size_t kFrameBytes = kFrameValues * sizeof(std::uint16_t);

}  // namespace

pbildfeld newBildfeld() {
  // Pages straight from the system: a frame costs about the 614,402 bytes the
  // files fill, never the whole 2.46 MB, even when the heap has been reused.
  void* p = allocateZeroedPages(kFrameBytes, kFrame16Bytes);
  if (!p) throw EOutOfMemory(kOutOfMemoryText);
  return pbildfeld(static_cast<std::uint16_t*>(p),
                   [](std::uint16_t* q) { releaseZeroedPages(q, kFrameBytes); });
}

}  // namespace zdl
