// The entry functions of the fuzz targets, shared by the libFuzzer mains, the
// replay main and the replay tests, so every build runs the same code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zdl::fuzz {

// Each entry copies the input into a block of its own (so the sanitizers see
// every over-read), runs one reader on it and swallows only the system's own
// failures (zdl::Exception); anything else escapes to the caller.
using Entry = void (*)(const std::uint8_t* data, std::size_t size);

struct Target {
  const char* name;
  Entry run;
};

// Items: selector bytes pick readString (0), readInteger (1) or readFloat (2)
// by their value modulo 3, each followed by the item's bytes, until the data
// ends.
void runItems(const std::uint8_t* data, std::size_t size);
// Header: byte 0 picks the variant (bit 0 set: 16-bit loadFromStream, else
// loadFromStream8); the rest is the inflated header, frames shortened (below).
void runHeader(const std::uint8_t* data, std::size_t size);
// Records: byte 0 modulo 3 picks the layout (eSP 16-bit, eSP 8-bit, old); the
// rest is records one after the other, frames shortened, read until the data
// ends.
void runRecord(const std::uint8_t* data, std::size_t size);
// Whole file: byte 0 picks the variant (bit 0 set: 16-bit); the rest is the
// zlib container, inflated by InflateStream into loadMeasurementStream.
void runMeasurement(const std::uint8_t* data, std::size_t size);
// Whole file without the container: byte 0 picks the variant as above; the
// rest is the inflated content, frames shortened.
void runMeasurementRaw(const std::uint8_t* data, std::size_t size);
// AOI outline: byte 0 picks the shape (base red, base white, polygon, ellipse,
// rectangle, zoom rectangle), byte 1 the polygon's vertex count and byte 2 a
// mask threshold; the rest is the outline items. After the load the area is
// counted, masked and averaged over a fixed frame.
void runOutline(const std::uint8_t* data, std::size_t size);

// Inflater backends side by side: the input is a zlib container, inflated by
// the zlib and the ISA-L backend of InflateStream with the same schedule of
// read sizes; both must deliver the same bytes and fail at the same read with
// the same failure (class and text), at the same position. Any difference
// aborts. Without ISA-L in the build only zlib runs.
void runInflateDiff(const std::uint8_t* data, std::size_t size);

// Every target, in a fixed order.
std::span<const Target> targets();
// The target of that name, or nullptr.
const Target* findTarget(std::string_view name);

// Frame blocks in the raw targets: a read of at least this many bytes (only
// whole frames are read that way; items read at most 64 KiB at a time) takes
// one byte of the input and fills the block with it, so that small inputs
// reach the items behind the frames.
inline constexpr std::size_t kFrameBlockThreshold = 300000;

}  // namespace zdl::fuzz
