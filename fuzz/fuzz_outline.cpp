// libFuzzer target: the AOI outline load and its scanline derivation.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zdl::fuzz::runOutline(data, size);
  return 0;
}
