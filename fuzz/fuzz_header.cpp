// libFuzzer target: the imaging header load in both frame variants.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zdl::fuzz::runHeader(data, size);
  return 0;
}
