// Widening of 8-bit frames into 16-bit frames and narrowing back.
#pragma once

#include <cstdint>

namespace zdl {

// Frame values 0..307,199 := source bytes 0..307,199 (no scaling); value
// 307,200 and beyond are left as they are.
void bytesToFrame(const std::uint8_t* source, std::uint16_t* frame);

// Destination bytes 0..307,199 := frame values 0..307,199. A value above 255
// raises ERangeError; the bytes before it are already written.
void frameToBytes(const std::uint16_t* frame, std::uint8_t* destination);

}  // namespace zdl
