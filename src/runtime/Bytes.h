// Explicit little-endian loads and stores for binary layouts.
#pragma once

#include <cstdint>

namespace zdl {

// Both bytes are promoted to int before the shift, so p[1] << 8 keeps its bits, and the cast keeps
// the low 16; bytes 0x34, 0x12 give 0x1234.
inline std::uint16_t loadLE16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t loadLE32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
// Two 32-bit halves: the low half is read from p and the high half from p + 4, so eight bytes must
// be readable.
inline std::uint64_t loadLE64(const std::uint8_t* p) {
  return std::uint64_t(loadLE32(p)) | std::uint64_t(loadLE32(p + 4)) << 32;
}
inline void storeLE16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void storeLE32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void storeLE64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Big-endian forms, for the formats that use them (PNG).
inline std::uint32_t loadBE32(const std::uint8_t* p) {
  // The most significant byte comes first, and each byte is widened to 32 bits before shifting;
  // bytes 00 00 01 02 give 0x102 = 258.
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
         std::uint32_t(p[3]);
}
inline void storeBE32(std::uint8_t* p, std::uint32_t v) {
  // The shifts run 24, 16, 8, 0, so p[0] receives the top byte.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

}  // namespace zdl
