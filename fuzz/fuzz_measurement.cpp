// libFuzzer target: a whole measurement file through the inflater and the loader.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zdl::fuzz::runMeasurement(data, size);
  return 0;
}
