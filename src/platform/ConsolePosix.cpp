// POSIX side of the console.
#include "platform/Console.h"

#include <cstdio>

namespace zdl {

// Bytes go out unchanged; only an LF is added, so text that contains line ends of its own is
// written with them as they are.
void writeLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

void flushOutput() { std::fflush(stdout); }

std::string readLine() {
  flushOutput();
  std::string line;
  // The loop stops at LF or at the end of input, so an end of input with nothing read returns an
  // empty string, just like an empty line.
  for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
    line.push_back(static_cast<char>(c));
  // A CR LF line end leaves its CR as the last byte, which is dropped here.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void writeError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace zdl
