// libFuzzer target: the streamed item reader, every item kind.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zdl::fuzz::runItems(data, size);
  return 0;
}
