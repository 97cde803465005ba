// Test helpers that need no operating-system calls (temporary directories and
// running programs: TestSupportPosix.cpp, TestSupportWin32.cpp).
#include "support/TestSupport.h"

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace zdl::test {

// A missing or unreadable file gives an empty vector, because the stream iterator starts at its
// end.
std::vector<std::uint8_t> readFileBytes(const std::string& path) {
  std::ifstream f(nativePath(path), std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(nativePath(path), std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// compressBound gives the worst-case output size; compress2 puts the real length in n, and the
// vector is shrunk to it.
std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& bytes, int level) {
  uLongf n = compressBound(bytes.size());
  std::vector<std::uint8_t> out(n);
  if (compress2(out.data(), &n, bytes.data(), bytes.size(), level) != Z_OK)
    throw std::runtime_error("compress2 failed");
  out.resize(n);
  return out;
}

// getline drops each '\n'. A last line without one is still kept, a final '\n' adds no empty line,
// and any '\r' stays in the line.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

}  // namespace zdl::test
