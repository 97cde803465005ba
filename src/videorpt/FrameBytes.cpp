// 8-bit <-> 16-bit frame conversion.
#include "videorpt/FrameBytes.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "frame/Bildfeld.h"
#include "runtime/Checked.h"

namespace zdl {

void bytesToFrame(const std::uint8_t* source, std::uint16_t* frame) {
#ifdef __SSE2__
  static_assert(kFramePixels % 16 == 0);
  // 16 pixels a step: interleave the bytes with zeros (the frame holds the
  // values little-endian, as the machine does).
  const __m128i zero = _mm_setzero_si128();
  for (std::size_t n = 0; n < kFramePixels; n += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + n));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(frame + n), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(frame + n + 8), _mm_unpackhi_epi8(bytes, zero));
  }
#else
  for (std::size_t n = 0; n < kFramePixels; ++n) frame[n] = source[n];
#endif
}

void frameToBytes(const std::uint16_t* frame, std::uint8_t* destination) {
  for (std::size_t n = 0; n < kFramePixels; ++n) {
    if (frame[n] > 255) throwRangeError();
    destination[n] = static_cast<std::uint8_t>(frame[n]);
  }
}

}  // namespace zdl
