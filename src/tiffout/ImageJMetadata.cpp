// ImageJ's description text and metadata block.
#include "tiffout/ImageJMetadata.h"

#include <cstdio>

#include "runtime/Bytes.h"
#include "runtime/UString.h"

namespace zdl {

namespace {

// Each UTF-16 code unit is written low byte first; for example, 'A' becomes 41 00. A character
// outside the BMP becomes two surrogate units, so it takes four bytes.
void appendUtf16LE(std::vector<std::uint8_t>& out, const std::string& utf8) {
  for (char16_t c : fromUtf8(utf8)) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
}

// The code literal has five chars because of its terminating NUL, and only the first four are
// copied. Its count follows as four little-endian bytes.
void appendType(std::vector<std::uint8_t>& header, const char (&reversedCode)[5],
                std::uint32_t count) {
  header.insert(header.end(), reversedCode, reversedCode + 4);
  std::uint8_t n[4];
  storeLE32(n, count);
  header.insert(header.end(), n, n + 4);
}

// Up to 10 significant digits, "." as the decimal point whatever the locale.
std::string number(double v) {
  char buf[40];
  // %.10g gives up to 10 significant digits without trailing zeros; for example, 65535 becomes
  // "65535". Commas are turned into points because a locale can print a comma as the decimal
  // point.
  std::snprintf(buf, sizeof buf, "%.10g", v);
  std::string s = buf;
  for (char& c : s)
    if (c == ',') c = '.';
  return s;
}

}  // namespace

std::string imagejDescription(const ImageJStackInfo& stack) {
  // images and slices both get the stack's image count.
  const std::string n = std::to_string(stack.images);
  return "ImageJ=1.11a\nimages=" + n + "\nslices=" + n + "\nloop=false\nmin=" +
         number(stack.displayMin) + "\nmax=" + number(stack.displayMax) + "\n";
}

IJMetadataBlock encodeIJMetadata(const std::string& info, const std::vector<std::string>& labels) {
  IJMetadataBlock block;
  // In a little-endian file the magic and the type codes are stored reversed.
  std::vector<std::uint8_t> header = {'J', 'I', 'J', 'I'};
  if (!info.empty()) appendType(header, "ofni", 1);
  if (!labels.empty()) appendType(header, "lbal", static_cast<std::uint32_t>(labels.size()));
  block.bytes = header;
  // counts[0] is the header length. Each later count is the byte length of one entry: info first,
  // then the labels in order. Empty info is left out, but an empty label still adds a count of 0.
  block.counts.push_back(static_cast<std::uint32_t>(header.size()));
  auto entry = [&](const std::string& text) {
    const std::size_t before = block.bytes.size();
    appendUtf16LE(block.bytes, text);
    block.counts.push_back(static_cast<std::uint32_t>(block.bytes.size() - before));
  };
  if (!info.empty()) entry(info);
  for (const std::string& label : labels) entry(label);
  return block;
}

}  // namespace zdl
