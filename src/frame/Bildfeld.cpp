// Frame allocation.
#include "frame/Bildfeld.h"

#include <cstdlib>

#include "platform/Exception.h"

namespace zdl {

pbildfeld newBildfeld() {
  void* p = std::calloc(kFrameValues, sizeof(std::uint16_t));
  if (!p) throw EOutOfMemory(kOutOfMemoryText);
  return pbildfeld(static_cast<std::uint16_t*>(p), [](std::uint16_t* q) { std::free(q); });
}

}  // namespace zdl
