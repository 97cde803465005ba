// libFuzzer target: the loader over inflated content (preamble, header, records).
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zdl::fuzz::runMeasurementRaw(data, size);
  return 0;
}
