// The paint box TDXPaintBox: a drawing area that holds one TDIB.
#pragma once

#include <cstdint>

#include "graphics/DIB.h"

namespace zdl {

class TDXPaintBox {
 public:
  // A paint box whose bitmap is width x height pixels of bitCount bits
  // (failures as TDIB's constructor).
  TDXPaintBox(std::int32_t width, std::int32_t height, int bitCount = 24)
      : dib_(width, height, bitCount) {}

  // The bitmap the paint box shows; owned by the paint box.
  TDIB& DIB() { return dib_; }
  const TDIB& DIB() const { return dib_; }

 private:
  TDIB dib_;
};

}  // namespace zdl
