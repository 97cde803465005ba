// Frame blocks on a stream.
#include "videorpt/FrameIO.h"

#include <bit>
#include <memory>
#include <vector>

#include "runtime/Bytes.h"
#include "videorpt/FrameBytes.h"

namespace zdl {

void readFrame16(Stream& s, pbildfeld& frame) {
  if (!frame) frame = newBildfeld();
  // The frame's memory takes the bytes directly: on a little-endian machine
  // they already are the values.
  auto* bytes = reinterpret_cast<std::uint8_t*>(frame.get());
  s.readBuffer(bytes, kFrame16Bytes);
  if constexpr (std::endian::native != std::endian::little) {
    for (std::size_t n = 0; n < kFrameStoredValues; ++n) frame[n] = loadLE16(bytes + 2 * n);
  }
}

void readFrame8(Stream& s, pbildfeld& frame) {
  // The scratch block is filled whole by the read (or the read fails), so it
  // needs no zeroing first.
  const auto scratch = std::make_unique_for_overwrite<std::uint8_t[]>(kFrame8Bytes);
  s.readBuffer(scratch.get(), kFrame8Bytes);
  if (!frame) frame = newBildfeld();
  bytesToFrame(scratch.get(), frame.get());
}

void readFramePixels16(Stream& s, std::uint16_t* pixels) {
  auto* bytes = reinterpret_cast<std::uint8_t*>(pixels);
  s.readBuffer(bytes, 2 * kFramePixels);
  std::uint8_t pad[2];
  s.readBuffer(pad, sizeof pad);
  if constexpr (std::endian::native != std::endian::little) {
    for (std::size_t n = 0; n < kFramePixels; ++n) pixels[n] = loadLE16(bytes + 2 * n);
  }
}

void readFramePixels8(Stream& s, std::uint16_t* pixels, std::uint8_t* scratch) {
  s.readBuffer(scratch, kFrame8Bytes);
  bytesToFrame(scratch, pixels);
}

void writeFrame16(Stream& s, const pbildfeld& frame) {
  std::vector<std::uint8_t> out(kFrame16Bytes, 0);
  if (frame)
    for (std::size_t n = 0; n < kFrameStoredValues; ++n) storeLE16(out.data() + 2 * n, frame[n]);
  s.writeBuffer(out.data(), out.size());
}

void writeFrame8(Stream& s, const pbildfeld& frame) {
  std::vector<std::uint8_t> out(kFrame8Bytes, 0);
  if (frame) frameToBytes(frame.get(), out.data());
  s.writeBuffer(out.data(), out.size());
}

}  // namespace zdl
