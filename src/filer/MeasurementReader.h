// A measurement file read one frame at a time, for work that streams through
// a file (`zdl convert`) instead of holding all of its records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "stream/FileStream.h"
#include "stream/InflateStream.h"
#include "videorpt/TVideoFldat.h"
#include "videorpt/TVideoHeader.h"

namespace zdl {

// Which frame of the measurement a page holds: the header's four reference
// frames, then per record its F and Fm' frames.
enum class FrameKind { Fo, Fm, NIR, Red, F, FmPrime };

struct FrameTag {
  FrameKind kind = FrameKind::Fo;
  std::int32_t record = 0;  // 1.. for F and Fm', 0 for the header's frames
};

// Reads the same items and frame blocks, in the same order and with the same
// failures, as LoadMeasurement, but keeps only the header's items and the
// items of the record being read; each frame goes straight into the caller's
// buffer. Memory is a few small buffers whatever the record count.
//
// Typical use:
//   MeasurementReader reader(path);
//   std::vector<std::uint16_t> pixels(kFramePixels);
//   FrameTag tag;
//   while (reader.next(pixels.data(), tag)) { ... }
class MeasurementReader {
 public:
  // Opens the file (EFOpenError when it cannot), inflates it and reads the
  // preamble and the header's items (16-bit frames for ".xzdl" in any letter
  // case); failures as LoadMeasurement's.
  explicit MeasurementReader(const std::string& path);
  ~MeasurementReader();
  MeasurementReader(const MeasurementReader&) = delete;
  MeasurementReader& operator=(const MeasurementReader&) = delete;

  std::int32_t version() const { return version_; }
  int headerFrameBits() const { return headerBits_; }
  int recordFrameBits() const { return recordBits_; }
  // The header's items, its frames absent; Anz is the stored record count.
  const TVideoHeader& header() const { return header_; }
  // 4 + 2 x Anz (4 when Anz is not positive): what next() delivers when the
  // file is sound.
  std::int64_t frameCount() const { return frameCount_; }
  std::int64_t framesRead() const { return framesRead_; }

  // Reads the next frame's 640 x 480 values into pixels (kFramePixels values,
  // native byte order, 8-bit frames widened) and names it in tag; returns
  // false after the last frame. Before the F frame of a record the record's
  // items are read; record() then holds them. Failures of the data raise the
  // loader's failures (EReadError, EZDecompressionError, ...).
  bool next(std::uint16_t* pixels, FrameTag& tag);
  // The record whose frames are being read (items only, no frames); null
  // before the first record.
  const TVideoFldat* record() const { return record_.get(); }

 private:
  FileStream file_;
  InflateStream inflated_;
  std::int32_t version_ = 0;
  int headerBits_ = 8;
  int recordBits_ = 8;
  TVideoHeader header_;
  std::unique_ptr<TVideoFldat> record_;
  std::unique_ptr<std::uint8_t[]> scratch_;  // one 8-bit frame block
  std::int64_t frameCount_ = 4;
  std::int64_t framesRead_ = 0;
};

}  // namespace zdl
