// The frame type: one whole buffer of 1,228,801 unsigned 16-bit values, of
// which the first 307,200 are the 640 x 480 pixels (pixel (x, y) is value
// y * 640 + x) and value 307,200 is carried along by the 16-bit files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zdl {

inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 480;
inline constexpr std::size_t kFramePixels = 307200;      // 640 x 480
inline constexpr std::size_t kFrameValues = 1228801;     // a whole bildfeld
inline constexpr std::size_t kFrameStoredValues = 307201;  // what the files hold
inline constexpr std::size_t kFrame16Bytes = 614402;     // 16-bit frame on the stream
inline constexpr std::size_t kFrame8Bytes = 307201;      // 8-bit frame on the stream

using bildfeld = std::uint16_t;  // element type; a frame is kFrameValues of them
// A reference to a frame that may be absent. Shared, so that records that
// share frames (copyTo) release each buffer exactly once.
using pbildfeld = std::shared_ptr<std::uint16_t[]>;
using pBildFeld16 = pbildfeld;

// Allocates a whole frame, all values 0. Pages are zeroed lazily by the
// system, so the untouched part costs no resident memory. Raises EOutOfMemory
// when the allocation fails.
pbildfeld newBildfeld();

}  // namespace zdl
