// 8-bit <-> 16-bit frame conversion.
#include "videorpt/FrameBytes.h"

#include "frame/Bildfeld.h"
#include "platform/Checked.h"

namespace zdl {

void bytesToFrame(const std::uint8_t* source, std::uint16_t* frame) {
  // Source and frame never overlap: say so, so that the widening vectorises.
  const std::uint8_t* __restrict src = source;
  std::uint16_t* __restrict dst = frame;
  for (std::size_t n = 0; n < kFramePixels; ++n) dst[n] = src[n];
}

void frameToBytes(const std::uint16_t* frame, std::uint8_t* destination) {
  for (std::size_t n = 0; n < kFramePixels; ++n) {
    if (frame[n] > 255) throwRangeError();
    destination[n] = static_cast<std::uint8_t>(frame[n]);
  }
}

}  // namespace zdl
