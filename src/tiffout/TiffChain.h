// The IFD chain of one TIFF as the writer knows it, so that appending a page
// need not read the chain back from the stream.
#pragma once

#include <cstdint>
#include <vector>

namespace zdl {

// The chain's 4-byte links in chain order: the header's first-IFD field, then
// the next-IFD field of every IFD. Positions are relative to the TIFF header,
// values are the links' contents. WriteTiffPage fills it when it writes a
// first page or reads the chain of a stream, and keeps it up to date with the
// links it writes. Use one chain for one TIFF in one stream, while nothing
// else writes that stream.
struct TiffChain {
  struct Link {
    std::int64_t position;  // where the 4-byte link lies
    std::uint32_t value;    // the IFD offset it holds; 0 ends the chain
  };
  std::vector<Link> links;
};

}  // namespace zdl
