// The process-wide pixel scale.
#include "frame/PixelScale.h"

#include "frame/Bildfeld.h"
#include "runtime/Checked.h"

namespace zdl {

std::int32_t MaxPixelValue = 1023;
std::int32_t ValueShift = 0;
std::uint32_t PixelCount = 0;

void setMaxPixelValue(std::int32_t v) {
  const auto n = static_cast<std::uint32_t>(checkedAdd(v, 1));
  std::int32_t shift = 0;
  while ((n >> shift) > 256u) ++shift;
  MaxPixelValue = v;
  ValueShift = shift;
}

void initPixelScale() { setMaxPixelValue(kSystemMaxPixelValue); }

void setFramePixelCount() { PixelCount = static_cast<std::uint32_t>(kFramePixels); }

}  // namespace zdl
