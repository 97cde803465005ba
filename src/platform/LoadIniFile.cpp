// Reading an initialisation file from disk: its bytes, their encoding, the parse.
#include "platform/LoadIniFile.h"

#include "platform/CodePage.h"
#include "platform/File.h"
#include "runtime/UString.h"

namespace zdl {

namespace {

std::string readWholeFile(const std::string& path) {
  File file(path, File::Mode::Read);
  std::string bytes;
  char chunk[8192];
  // Read until the end rather than trusting the size, so a file that changes
  // while it is read still gives what was there.
  for (;;) {
    const std::size_t n = file.read(chunk, sizeof chunk);
    if (n == 0) break;
    bytes.append(chunk, n);
  }
  return bytes;
}

UString decode(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
    const bool little = byte(0) == 0xFF;
    UString out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const unsigned lo = little ? byte(i) : byte(i + 1);
      const unsigned hi = little ? byte(i + 1) : byte(i);
      out += static_cast<char16_t>(lo | hi << 8);
    }
    return out;
  }
  if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
    return fromUtf8(bytes.substr(3));
  return fromAnsi(bytes);
}

}  // namespace

IniFile loadIniFile(const std::string& path) {
  if (!fileExists(path)) return IniFile();
  return IniFile(decode(readWholeFile(path)));
}

}  // namespace zdl
