// The byte form of one IFD.
#include "tiffout/TiffTags.h"

#include <algorithm>

#include "runtime/Bytes.h"

namespace zdl::tiff {

std::vector<std::uint8_t> encodeIfd(std::vector<IfdEntry> entries, std::uint32_t next) {
  // Tags go out in ascending order, whatever order the callers pushed them in.
  std::sort(entries.begin(), entries.end(),
            [](const IfdEntry& a, const IfdEntry& b) { return a.tag < b.tag; });
  // The buffer is sized by ifdSize, for example 162 bytes for 13 entries.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(ifdSize(entries.size())));
  storeLE16(bytes.data(), static_cast<std::uint16_t>(entries.size()));
  std::uint8_t* p = bytes.data() + 2;
  for (const IfdEntry& e : entries) {
    storeLE16(p, e.tag);
    storeLE16(p + 2, e.type);
    storeLE32(p + 4, e.count);
    storeLE32(p + 8, e.value);
    p += 12;
  }
  // The next-IFD link takes the last four bytes, at offset 2 + 12 x n.
  storeLE32(p, next);
  return bytes;
}

}  // namespace zdl::tiff
