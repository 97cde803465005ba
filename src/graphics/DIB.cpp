// The device-independent bitmap.
#include "graphics/DIB.h"

#include "runtime/Bytes.h"
#include "runtime/Checked.h"

namespace zdl {
namespace {

// Byte of colour that starts at bit shift; shifts 0, 8 and 16 pick red, green and blue of a
// 0x00BBGGRR value.
std::uint32_t channel(std::uint32_t colour, int shift) { return (colour >> shift) & 0xFFu; }

// Widens a 5-bit channel to 8 bits by repeating its top bits in the low ones, so 31 gives 255, 0
// gives 0 and 16 gives 132.
std::uint32_t expand5(std::uint32_t v) { return (v << 3) | (v >> 2); }

}  // namespace

TDIB::TDIB(std::int32_t width, std::int32_t height, int bitCount)
    : width_(width), height_(height), bitCount_(bitCount) {
  if (width < 0 || height < 0) throwRangeError();
  switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: throwRangeError();
  }
  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // words, a stride of 16 bytes.
  stride_ = ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32) * 4;
  // A bitmap beyond any real drawing size is refused before it is allocated.
  if (static_cast<std::uint64_t>(stride_) * static_cast<std::uint64_t>(height) > kMaxDIBBytes)
    throw EOutOfMemory(kOutOfMemoryText);
  bits_.assign(stride_ * static_cast<std::size_t>(height), 0);
  if (bitCount <= 8) {
    const std::uint32_t entries = 1u << bitCount;
    palette_.resize(entries);
    for (std::uint32_t i = 0; i < entries; ++i) {
      // Grey ramp: entry i gets i * 255 / (entries - 1) in each channel, so 4 bits step by 17
      // (entry 1 is 0x111111) and 1 bit gives just black and white.
      const std::uint32_t g = i * 255u / (entries - 1);
      palette_[i] = g | g << 8 | g << 16;
    }
  }
  // The canvas keeps a reference to this bitmap as its surface and is made last, once pixels and
  // palette exist; copying is deleted, so the reference stays on this object.
  canvas_ = std::make_unique<zdl::Canvas>(*this);
}

std::uint32_t TDIB::getPixel(std::int64_t x, std::int64_t y) const {
  // 0 is also a real raw value, so a caller that must tell outside from inside checks inside()
  // itself, as colorAt does.
  if (!inside(x, y)) return 0;
  const std::uint8_t* row = bits_.data() + static_cast<std::size_t>(y) * stride_;
  const auto ux = static_cast<std::size_t>(x);
  switch (bitCount_) {
    // The leftmost pixel of a byte is its top bit: x = 10 is bit 5 of byte 1.
    case 1: return (row[ux / 8] >> (7 - ux % 8)) & 1u;
    // Even x sits in the high nibble, odd x in the low one.
    case 4: return (row[ux / 2] >> (ux % 2 == 0 ? 4 : 0)) & 0xFu;
    case 8: return row[ux];
    case 16: return loadLE16(row + 2 * ux);
    case 24: {
      const std::uint8_t* p = row + 3 * ux;  // blue, green, red
      // The bytes are stored blue, green, red; the value is assembled so that red lands in the low
      // byte.
      return std::uint32_t(p[2]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[0]) << 16;
    }
    default: return loadLE32(row + 4 * ux);
  }
}

void TDIB::setPixel(std::int64_t x, std::int64_t y, std::uint32_t value) {
  if (!inside(x, y)) return;
  std::uint8_t* row = bits_.data() + static_cast<std::size_t>(y) * stride_;
  const auto ux = static_cast<std::size_t>(x);
  switch (bitCount_) {
    case 1: {
      const auto bit = static_cast<std::uint8_t>(0x80u >> (ux % 8));
      // Only bit 0 of value counts; the other seven pixels of the byte keep their bits.
      row[ux / 8] = static_cast<std::uint8_t>((value & 1u) ? (row[ux / 8] | bit) : (row[ux / 8] & ~bit));
      break;
    }
    case 4: {
      std::uint8_t& b = row[ux / 2];
      // Replaces only this pixel's nibble and keeps the neighbour's.
      b = ux % 2 == 0 ? static_cast<std::uint8_t>((b & 0x0F) | (value & 0xFu) << 4)
                      : static_cast<std::uint8_t>((b & 0xF0) | (value & 0xFu));
      break;
    }
    case 8: row[ux] = static_cast<std::uint8_t>(value); break;
    case 16: storeLE16(row + 2 * ux, static_cast<std::uint16_t>(value)); break;
    case 24: {
      std::uint8_t* p = row + 3 * ux;
      p[0] = static_cast<std::uint8_t>(channel(value, 16));
      p[1] = static_cast<std::uint8_t>(channel(value, 8));
      p[2] = static_cast<std::uint8_t>(channel(value, 0));
      break;
    }
    default: storeLE32(row + 4 * ux, value); break;
  }
}

std::uint32_t TDIB::paletteColor(std::uint32_t i) const {
  return i < palette_.size() ? palette_[i] : 0;
}

std::uint32_t TDIB::colorAt(std::int64_t x, std::int64_t y) const {
  if (!inside(x, y)) return kNoPixelColor;
  const std::uint32_t raw = getPixel(x, y);
  switch (bitCount_) {
    // raw never exceeds the palette's last index, because getPixel masks it to the bit count.
    case 1: case 4: case 8: return palette_[raw];
    case 16:
      // The 5-5-5 word holds red in bits 10..14 and blue in bits 0..4, each widened back to 8
      // bits.
      return expand5((raw >> 10) & 0x1F) | expand5((raw >> 5) & 0x1F) << 8 |
             expand5(raw & 0x1F) << 16;
    default: return raw & 0x00FFFFFFu;
  }
}

void TDIB::putColor(std::int64_t x, std::int64_t y, std::uint32_t colour) {
  if (!inside(x, y)) return;
  colour &= 0x00FFFFFFu;
  switch (bitCount_) {
    case 1: case 4: case 8: {
      std::uint32_t best = 0;
      std::uint32_t bestDistance = 0xFFFFFFFFu;
      // Nearest entry by summed squared channel differences; the strict < keeps the lowest index
      // on a tie. On a 1-bit bitmap 0x808080 is 3 x 128² = 49152 from black and 3 x 127² = 48387
      // from white, so index 1 is stored.
      for (std::uint32_t i = 0; i < palette_.size(); ++i) {
        std::uint32_t d = 0;
        for (int shift : {0, 8, 16}) {
          const auto diff = static_cast<std::int32_t>(channel(colour, shift)) -
                            static_cast<std::int32_t>(channel(palette_[i], shift));
          d += static_cast<std::uint32_t>(diff * diff);
        }
        if (d < bestDistance) {
          bestDistance = d;
          best = i;
        }
      }
      setPixel(x, y, best);
      break;
    }
    case 16:
      // Keeps the top 5 bits of each channel: red 200 is stored as 25 and reads back as 206.
      setPixel(x, y, (channel(colour, 0) >> 3) << 10 | (channel(colour, 8) >> 3) << 5 |
                         channel(colour, 16) >> 3);
      break;
    // 24 and 32 bits store the masked colour unchanged.
    default: setPixel(x, y, colour); break;
  }
}

}  // namespace zdl
