// The streaming writer of `zdl convert`: 640 x 480 16-bit greyscale pages
// written one at a time, as they arrive, into a fresh stream.
//
// Plain format: byte for byte the converter's TIFF (see TiffWriter.h): page
// blocks of resolution values, pixel rows and a 13-entry IFD, each linked to
// the next. Because the page count is known in advance, every link is
// written once, in order, and nothing is sought back.
//
// ImageJ format: an ImageJ stack. The header comes first, then the pixel
// data of every page, contiguous and in page order (one strip per page,
// deflate-compressed when asked), then the ImageDescription, the IJMetadata
// block and all IFDs, the first of them holding the stack's metadata; the
// header's first-IFD offset is written last. No resolution tags, so readers
// calibrate in pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stream/Stream.h"
#include "tiffout/DeflateCompressor.h"

namespace zdl {

enum class StackFormat { Plain, ImageJ };
enum class StackCompression { None, Deflate };
// The pages' samples: unsigned 16-bit (frames) or 32-bit float (maps).
enum class StackSamples { UInt16, Float32 };

// What the ImageJ format adds to the pages.
struct StackMetadata {
  std::vector<std::string> labels;  // one per page, UTF-8
  std::string info;                 // ImageJ's "Info" text, UTF-8
  double displayMin = 0;
  double displayMax = 0;
};

class StackTiffWriter {
 public:
  // Writes into out from position 0. plannedPages is the number of pages of
  // the plain format (its links depend on it); the ImageJ format ignores it.
  // Plain with deflate is refused (std::invalid_argument): the converter's
  // format is uncompressed; so are float pages in the plain format.
  StackTiffWriter(Stream& out, StackFormat format, StackCompression compression,
                  std::int64_t plannedPages, StackSamples samples = StackSamples::UInt16);
  ~StackTiffWriter();
  StackTiffWriter(const StackTiffWriter&) = delete;
  StackTiffWriter& operator=(const StackTiffWriter&) = delete;

  // Writes one page of kFramePixels values (row 0 first, native byte order).
  // EWriteError "Stream-Schreibfehler" on a short write, EWriteError with the
  // 4 GiB text when the page would not fit below the 32-bit offset limit
  // (checked before anything of it is written); plain: ERangeError for a page
  // beyond plannedPages.
  // std::invalid_argument when the writer takes float pages.
  void addPage(const std::uint16_t* pixels);
  // The same for a writer of float pages: kFramePixels values (row 0 first);
  // std::invalid_argument when it takes 16-bit pages.
  void addPage(const float* values);

  // Completes the file. ImageJ: writes the metadata (labels beyond the page
  // count are ignored, missing ones left empty) and the IFDs, then the header
  // link. Plain: ERangeError unless exactly plannedPages pages were written.
  // Failures as addPage. The stream is not flushed.
  void finish(const StackMetadata& metadata);

  std::int64_t pages() const { return static_cast<std::int64_t>(strips_.size()); }
  // Bytes written so far.
  std::int64_t size() const { return end_; }

 private:
  struct Strip {
    std::uint32_t offset;
    std::uint32_t bytes;
  };
  void put(const void* data, std::size_t n);
  void addPlainPage(const std::uint8_t* bytes);
  void addImageJPage(const std::uint8_t* bytes);
  std::uint32_t pageBytes() const;

  Stream& out_;
  StackFormat format_;
  StackCompression compression_;
  std::int64_t plannedPages_;
  StackSamples samples_;
  std::int64_t end_ = 0;
  std::vector<Strip> strips_;
  std::unique_ptr<DeflateCompressor> compressor_;
  std::vector<std::uint8_t> swapped_;  // page bytes on a big-endian machine
};

}  // namespace zdl
