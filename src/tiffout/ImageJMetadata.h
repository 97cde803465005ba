// ImageJ's stack metadata: the ImageDescription text that makes a multi-page
// TIFF an ImageJ stack, and the IJMetadata block with the info text and one
// label per page (tags 50838/50839), in a little-endian file's byte form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zdl {

struct ImageJStackInfo {
  std::int64_t images = 0;  // pages of the stack
  double displayMin = 0;    // display range ImageJ opens the stack with
  double displayMax = 0;
};

// "ImageJ=1.11a\nimages=<n>\nslices=<n>\nloop=false\nmin=<min>\nmax=<max>\n":
// a stack of n slices (no channels or frames) with its display range, whose
// values are written with up to 10 significant digits ("0", "1023", "0.5").
std::string imagejDescription(const ImageJStackInfo& stack);

struct IJMetadataBlock {
  std::vector<std::uint8_t> bytes;    // value of IJMetadata (BYTE)
  std::vector<std::uint32_t> counts;  // value of IJMetadataByteCounts (LONG)
};

// The block for an info text and page labels (UTF-8 in, UTF-16LE stored):
// the header "JIJI", then "ofni" with count 1 and "lbal" with the number of
// labels (each type code byte-reversed, counts little-endian), then the info
// and the labels. counts lists the header's size, then each entry's size. An
// empty info, or no labels, leaves that kind out.
IJMetadataBlock encodeIJMetadata(const std::string& info, const std::vector<std::string>& labels);

}  // namespace zdl
