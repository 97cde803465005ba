// libFuzzer target: the zlib and ISA-L inflater backends side by side.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zdl::fuzz::runInflateDiff(data, size);
  return 0;
}
