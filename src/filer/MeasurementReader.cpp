// The frame-by-frame measurement reader.
#include "filer/MeasurementReader.h"

#include "filer/LoadMeasurement.h"
#include "filer/Preamble.h"
#include "videorpt/FrameIO.h"

namespace zdl {

// file_ is declared before inflated_, so the file is open before the inflating stream is built on
// it. The preamble and the header's items are then read in file order.
MeasurementReader::MeasurementReader(const std::string& path)
    : file_(path, File::Mode::Read), inflated_(file_) {
  const bool sixteenBit = isSixteenBitFile(path);
  version_ = ReadPreamble(inflated_);
  headerBits_ = sixteenBit ? 16 : 8;
  // Versions below 253 keep 8-bit record frames even in a 16-bit file: a version 252 ".xzdl" gets
  // headerBits_ 16 and recordBits_ 8.
  recordBits_ = version_ >= kFirstESPVersion ? headerBits_ : 8;
  header_.loadItems(inflated_);
  // Anz 3 gives 4 + 6 = 10 frames; a zero or negative Anz leaves the default 4.
  if (header_.Anz > 0) frameCount_ = 4 + 2 * std::int64_t(header_.Anz);
}

MeasurementReader::~MeasurementReader() = default;

bool MeasurementReader::next(std::uint16_t* pixels, FrameTag& tag) {
  if (framesRead_ >= frameCount_) return false;
  const std::int64_t k = framesRead_;
  int bits = headerBits_;
  if (k < 4) {
    tag.kind = static_cast<FrameKind>(k);
    tag.record = 0;
  } else {
    // Frame 4 is record 1's F, frame 5 its Fm' and frame 6 record 2's F; r counts records from 0.
    const std::int64_t r = (k - 4) / 2;
    tag.record = static_cast<std::int32_t>(r + 1);
    tag.kind = (k - 4) % 2 == 0 ? FrameKind::F : FrameKind::FmPrime;
    bits = recordBits_;
    if (tag.kind == FrameKind::F) {
      // A fresh record each time: nothing of the one before carries over.
      if (version_ < kFirstESPVersion) {
        auto rec = std::make_unique<TVideoFldat_old>();
        rec->loadItems(inflated_);
        record_ = std::move(rec);
      } else {
        auto rec = std::make_unique<TVideoFldat_eSP>();
        rec->loadItems(inflated_);
        record_ = std::move(rec);
      }
    }
  }
  if (bits == 16) {
    readFramePixels16(inflated_, pixels);
  } else {
    // Allocated on the first 8-bit frame and reused for every later one.
    if (!scratch_) scratch_ = std::make_unique_for_overwrite<std::uint8_t[]>(kFrame8Bytes);
    readFramePixels8(inflated_, pixels, scratch_.get());
  }
  ++framesRead_;
  return true;
}

}  // namespace zdl
