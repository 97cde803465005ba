// The PNG encoder.
#include "picture/PngEncoder.h"

#include <cstdlib>
#include <stdexcept>

#include <zlib.h>

#include "runtime/Bytes.h"
#include "runtime/Exception.h"

namespace zdl::picture {

namespace {

// These are the fixed eight bytes that begin every PNG file.
constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Appends one chunk: length, type, data, and the crc32 of type and data.
void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
              std::size_t n) {
  std::uint8_t word[4];
  // The length is big-endian and counts only the data, not the type or the CRC.
  storeBE32(word, static_cast<std::uint32_t>(n));
  out.insert(out.end(), word, word + 4);
  // The CRC covers the type and the data, so its start is remembered here.
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  if (n) out.insert(out.end(), data, data + n);
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + n));
  storeBE32(word, static_cast<std::uint32_t>(crc));
  out.insert(out.end(), word, word + 4);
}

// The Paeth predictor picks whichever of left (a), above (b) and upper-left (c) is nearest to a +
// b - c, with ties going to a, then b. For example, a = 10, b = 20, c = 15 give p = 15, pa = 5, pb
// = 5, pc = 0, and the result is c.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Filters one row (bpp 3) with filter type f into out (row bytes, no type byte).
void filterRow(int f, const std::uint8_t* row, const std::uint8_t* prev, std::size_t n,
               std::uint8_t* out) {
  for (std::size_t i = 0; i < n; ++i) {
    const int x = row[i];
    // Stepping back 3 bytes reaches the same channel of the pixel to the left. Bytes before the
    // row and the missing row above the first row read as 0, as PNG decoding assumes.
    const int a = i >= 3 ? row[i - 3] : 0;
    const int b = prev ? prev[i] : 0;
    const int c = (prev && i >= 3) ? prev[i - 3] : 0;
    int predicted = 0;
    switch (f) {
      case 1: predicted = a; break;
      case 2: predicted = b; break;
      // Average truncates, which for these non-negative sums is the floor the standard uses.
      case 3: predicted = (a + b) / 2; break;
      case 4: predicted = paeth(a, b, c); break;
      default: break;
    }
    // The cast makes the difference wrap modulo 256. For example, x = 5 with predicted = 10 stores
    // 251.
    out[i] = static_cast<std::uint8_t>(x - predicted);
  }
}

// The heuristic of the PNG standard: bytes taken as signed, absolute values summed.
std::uint64_t cost(const std::uint8_t* bytes, std::size_t n) {
  std::uint64_t sum = 0;
  // Read as signed, 251 counts as -5 and costs 5, so small differences in either direction stay
  // cheap.
  for (std::size_t i = 0; i < n; ++i) sum += static_cast<std::uint64_t>(std::abs(static_cast<std::int8_t>(bytes[i])));
  return sum;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const RgbImage& image, int level) {
  // The level is checked before any filtering work is done.
  if (level < 0 || level > 9) throw std::invalid_argument("PNG level outside 0..9");
  const std::size_t rowBytes = static_cast<std::size_t>(image.width()) * 3;
  const int h = image.height();

  // The filtered rows, each with its filter type byte in front.
  std::vector<std::uint8_t> raw((rowBytes + 1) * static_cast<std::size_t>(h));
  std::vector<std::uint8_t> trial(rowBytes);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = image.row(y);
    // Filters predict from the unfiltered previous image row, not from its filtered bytes.
    const std::uint8_t* prev = y > 0 ? image.row(y - 1) : nullptr;
    std::uint8_t* dst = raw.data() + static_cast<std::size_t>(y) * (rowBytes + 1);
    int best = 0;
    // The maximum start makes filter 0 the first candidate, and the strict < lets ties keep the
    // lowest filter number.
    std::uint64_t bestCost = UINT64_MAX;
    for (int f = 0; f <= 4; ++f) {
      filterRow(f, row, prev, rowBytes, trial.data());
      const std::uint64_t c = cost(trial.data(), rowBytes);
      if (c < bestCost) {
        bestCost = c;
        best = f;
      }
    }
    dst[0] = static_cast<std::uint8_t>(best);
    // The winning filter is rerun straight into raw, because trial was overwritten by the later
    // candidates.
    filterRow(best, row, prev, rowBytes, dst + 1);
  }

  // compressBound gives the worst-case size; compress2 lowers packedSize to the real length, which
  // the resize then applies.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  const int rc = compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), level);
  // Running out of memory is reported as EOutOfMemory; any other zlib failure is reported as a
  // runtime error.
  if (rc == Z_MEM_ERROR) throw EOutOfMemory(kOutOfMemoryText);
  if (rc != Z_OK) throw std::runtime_error("PNG: deflate failed");
  packed.resize(packedSize);

  std::vector<std::uint8_t> out(kSignature, kSignature + 8);
  std::uint8_t ihdr[13];
  // The width and height are stored as big-endian 32-bit values.
  storeBE32(ihdr, static_cast<std::uint32_t>(image.width()));
  storeBE32(ihdr + 4, static_cast<std::uint32_t>(h));
  ihdr[8] = 8;   // bits per sample
  ihdr[9] = 2;   // truecolour
  ihdr[10] = 0;  // deflate
  ihdr[11] = 0;  // adaptive filtering
  ihdr[12] = 0;  // no interlace
  putChunk(out, "IHDR", ihdr, sizeof ihdr);
  putChunk(out, "IDAT", packed.data(), packed.size());
  putChunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace zdl::picture
