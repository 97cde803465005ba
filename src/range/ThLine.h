// One scanline segment of an AOI's area: row Y, columns X1 to X2.
#pragma once

#include <cstdint>

namespace zdl {

// What X2 denotes depends on the producer: TBereich's scanlines from the
// outline end one past their run (or at the outline's right extreme), mask
// scanlines end on their last column. Every consumer except the fill drawing
// treats X1..X2 as inclusive.
class ThLine {
 public:
  std::int32_t Y = 0;
  std::int32_t X1 = 0;
  std::int32_t X2 = 0;

  friend bool operator==(const ThLine&, const ThLine&) = default;
};

}  // namespace zdl
