// libFuzzer target: the pulse-record loads of every layout.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zdl::fuzz::runRecord(data, size);
  return 0;
}
