// The fuzz targets' entry functions and the stream that shortens frame blocks.
#include "FuzzEntries.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "filer/LoadMeasurement.h"
#include "frame/Bildfeld.h"
#include "runtime/Exception.h"
#include "range/TBereich.h"
#include "range/TEllipseBereich.h"
#include "range/TPolygonBereich.h"
#include "range/TRectangleBereich.h"
#include "range/TzoomRec.h"
#include "stream/InflateStream.h"
#include "stream/ItemReader.h"
#include "stream/MemoryStream.h"
#include "videorpt/TVideoFldat.h"
#include "videorpt/TVideoHeader.h"
#include "videorpt/TVideoRptSet.h"

namespace zdl::fuzz {

namespace {

// The input as inflated data, except that a frame block (a read of at least
// kFrameBlockThreshold bytes) costs one input byte, the block's fill value.
// At the end of the input reads deliver 0 bytes, as a stream's end does.
class FrameShortcutStream : public Stream {
 public:
  explicit FrameShortcutStream(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  std::size_t read(void* buffer, std::size_t n) override {
    const std::size_t left = bytes_.size() - pos_;
    if (n >= kFrameBlockThreshold) {
      if (left == 0) return 0;
      std::memset(buffer, bytes_[pos_++], n);
      delivered_ += static_cast<std::int64_t>(n);
      return n;
    }
    const std::size_t k = std::min(n, left);
    if (k > 0) std::memcpy(buffer, bytes_.data() + pos_, k);
    pos_ += k;
    delivered_ += static_cast<std::int64_t>(k);
    return k;
  }
  std::size_t write(const void*, std::size_t) override { return 0; }
  void seek(std::int64_t position) override {
    if (position != delivered_) throw EReadError("Stream-Lesefehler");
  }
  std::int64_t position() const override { return delivered_; }
  std::int64_t size() const override { return delivered_ + static_cast<std::int64_t>(bytes_.size() - pos_); }

  bool atEnd() const { return pos_ == bytes_.size(); }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t pos_ = 0;
  std::int64_t delivered_ = 0;
};

// Runs body on a copy of data and swallows the system's failures only.
template <typename Body>
void guarded(const std::uint8_t* data, std::size_t size, Body body) {
  const std::vector<std::uint8_t> copy(data, data + size);
  try {
    body(copy);
  } catch (const Exception&) {
  }
}

// The part of the copy after the selector byte.
std::vector<std::uint8_t> tail(const std::vector<std::uint8_t>& copy, std::size_t skip) {
  if (copy.size() <= skip) return {};
  return std::vector<std::uint8_t>(copy.begin() + static_cast<std::ptrdiff_t>(skip), copy.end());
}

// A frame with a fixed gradient, for the outline target's mask and mean.
const pbildfeld& patternFrame() {
  static const pbildfeld frame = [] {
    pbildfeld f = newBildfeld();
    for (std::size_t n = 0; n < kFramePixels; ++n)
      f[n] = static_cast<std::uint16_t>((n % kFrameWidth + n / kFrameWidth) & 0xFF);
    return f;
  }();
  return frame;
}

const Target kTargets[] = {
    {"items", runItems},
    {"header", runHeader},
    {"record", runRecord},
    {"measurement", runMeasurement},
    {"measurement_raw", runMeasurementRaw},
    {"outline", runOutline},
    {"inflate_diff", runInflateDiff},
};

}  // namespace

void runItems(const std::uint8_t* data, std::size_t size) {
  guarded(data, size, [](const std::vector<std::uint8_t>& copy) {
    MemoryStream s(copy);
    ItemReader reader(s);
    std::uint8_t selector;
    while (s.read(&selector, 1) == 1) {
      switch (selector % 3) {
        case 0: reader.readString(); break;
        case 1: reader.readInteger(); break;
        default: reader.readFloat(); break;
      }
    }
  });
}

void runHeader(const std::uint8_t* data, std::size_t size) {
  guarded(data, size, [](const std::vector<std::uint8_t>& copy) {
    if (copy.empty()) return;
    const std::vector<std::uint8_t> body = tail(copy, 1);
    FrameShortcutStream s(body);
    TVideoHeader header;
    if (copy[0] & 1) header.loadFromStream(s);
    else header.loadFromStream8(s);
  });
}

void runRecord(const std::uint8_t* data, std::size_t size) {
  guarded(data, size, [](const std::vector<std::uint8_t>& copy) {
    if (copy.empty()) return;
    const std::vector<std::uint8_t> body = tail(copy, 1);
    FrameShortcutStream s(body);
    const int layout = copy[0] % 3;
    while (!s.atEnd()) {
      if (layout == 2) {
        TVideoFldat_old rec;
        rec.loadFromStream(s);
      } else {
        TVideoFldat_eSP rec;
        if (layout == 0) rec.loadFromStream(s);
        else rec.loadFromStream8(s);
      }
    }
  });
}

void runMeasurement(const std::uint8_t* data, std::size_t size) {
  guarded(data, size, [](const std::vector<std::uint8_t>& copy) {
    if (copy.empty()) return;
    MemoryStream container(tail(copy, 1));
    InflateStream inflated(container);
    TVideoHeader header;
    TVideoRptSet set;
    loadMeasurementStream(inflated, (copy[0] & 1) != 0, header, set);
  });
}

void runMeasurementRaw(const std::uint8_t* data, std::size_t size) {
  guarded(data, size, [](const std::vector<std::uint8_t>& copy) {
    if (copy.empty()) return;
    const std::vector<std::uint8_t> body = tail(copy, 1);
    FrameShortcutStream s(body);
    TVideoHeader header;
    TVideoRptSet set;
    loadMeasurementStream(s, (copy[0] & 1) != 0, header, set);
  });
}

void runOutline(const std::uint8_t* data, std::size_t size) {
  guarded(data, size, [](const std::vector<std::uint8_t>& copy) {
    if (copy.size() < 3) return;
    std::unique_ptr<TBereich> aoi;
    switch (copy[0] % 6) {
      case 0: aoi = std::make_unique<TBereich>(); break;
      case 1:
        aoi = std::make_unique<TBereich>();
        aoi->setColor(0x00FFFFFF);
        break;
      case 2: aoi = std::make_unique<TPolygonBereich>(3 + copy[1] % 97); break;
      case 3: aoi = std::make_unique<TEllipseBereich>(); break;
      case 4: aoi = std::make_unique<TRectangleBereich>(); break;
      default: aoi = std::make_unique<TzoomRec>(); break;
    }
    MemoryStream s(tail(copy, 3));
    aoi->loadFromStream(s);
    aoi->Count();
    aoi->calcMask(patternFrame(), copy[2]);
    aoi->getBildfeldMean(patternFrame());
  });
}

std::span<const Target> targets() { return kTargets; }

const Target* findTarget(std::string_view name) {
  for (const Target& t : kTargets)
    if (name == t.name) return &t;
  return nullptr;
}

namespace {

// What one read of an InflateStream gave: the bytes, or the failure.
struct ReadOutcome {
  std::vector<std::uint8_t> bytes;
  std::string failure;  // "<class>: <message>", empty when the read succeeded
};

ReadOutcome readSome(InflateStream& s, std::size_t n) {
  ReadOutcome out;
  out.bytes.resize(n);
  try {
    out.bytes.resize(s.read(out.bytes.data(), n));
  } catch (const Exception& e) {
    out.bytes.clear();
    out.failure = std::string(e.className()) + ": " + e.what();
  }
  return out;
}

}  // namespace

void runInflateDiff(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> copy(data, data + size);
  // Read sizes of every kind: single bytes from the buffer, mid-sized reads
  // and reads large enough to inflate straight into the caller's block.
  static constexpr std::size_t kSchedule[] = {1, 5, 4096, 1, 70000, 300000, 17, 65536};
  constexpr std::size_t kLimit = std::size_t(64) << 20;  // inflated bytes compared at most
  MemoryStream zSource(copy);
  InflateStream zlib(zSource, InflateBackend::Zlib);
  std::unique_ptr<MemoryStream> iSource;
  std::unique_ptr<InflateStream> isal;
  if (inflateBackendAvailable(InflateBackend::Isal)) {
    iSource = std::make_unique<MemoryStream>(copy);
    isal = std::make_unique<InflateStream>(*iSource, InflateBackend::Isal);
  }
  std::size_t total = 0;
  for (std::size_t i = 0; total < kLimit; ++i) {
    const std::size_t n = kSchedule[i % std::size(kSchedule)];
    const ReadOutcome z = readSome(zlib, n);
    if (isal) {
      // The same bytes or the same failure from every read, and the same
      // position after it: no difference is tolerated.
      const ReadOutcome a = readSome(*isal, n);
      if (z.failure != a.failure || z.bytes != a.bytes || zlib.position() != isal->position())
        __builtin_trap();
    }
    if (!z.failure.empty() || z.bytes.empty()) return;
    total += z.bytes.size();
  }
}

}  // namespace zdl::fuzz
