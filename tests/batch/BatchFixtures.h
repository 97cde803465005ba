// Measurement files for the batch tests, written with the model's own save
// operations: 16-bit for ".xzdl", 8-bit otherwise, uniform frames.
#pragma once

#include <filesystem>
#include <string>

#include "filer/Preamble.h"
#include "runtime/UString.h"
#include "stream/ItemWriter.h"
#include "stream/MemoryStream.h"
#include "support/TestSupport.h"
#include "videorpt/TVideoFldat.h"
#include "videorpt/TVideoHeader.h"

namespace zdl::test {

inline pbildfeld uniform(std::uint16_t v) {
  pbildfeld f = newBildfeld();
  for (std::size_t n = 0; n < kFramePixels; ++n) f[n] = v;
  return f;
}

// A version 2.56 measurement with the given records; header frames hold
// 1..4, record i's frames 10 + i and 20 + i.
inline void writeMeasurementFile(const std::string& path, int records) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const bool wide = path.size() >= 5 && path.substr(path.size() - 5) == ".xzdl";
  MemoryStream s;
  WritePreamble(s, u"2.56", u"test");
  TVideoHeader h;
  h.Anz = records;
  h.FoFrame = uniform(1);
  h.FmFrame = uniform(2);
  h.IRFrame = uniform(3);
  h.RedFrame = uniform(4);
  if (wide) h.saveToStream(s);
  else h.saveToStream8(s);
  for (int i = 1; i <= records; ++i) {
    TVideoFldat_eSP r;
    r.Date = u"12.12.26";
    r.Time = u"10:00:00";
    r.data.PAR = 100 * i;
    r.data.FoStrFrame = uniform(static_cast<std::uint16_t>(10 + i));
    r.data.FmStrFrame = uniform(static_cast<std::uint16_t>(20 + i));
    if (wide) {
      r.saveToStream(s);
    } else {
      r.TFldat::saveToStream(s);
      ItemWriter w(s);
      w.writeInteger(r.data.No);
      w.writeInteger(r.data.PAR);
      for (double v : r.data.FmStr_corr) w.writeFloat(v);
      // 8-bit frame blocks: 307,200 pixel bytes and a pad byte.
      for (std::uint16_t v : {std::uint16_t(10 + i), std::uint16_t(20 + i)}) {
        std::vector<std::uint8_t> block(kFrame8Bytes, static_cast<std::uint8_t>(v));
        block.back() = 0;
        s.writeBuffer(block.data(), block.size());
      }
    }
  }
  writeFileBytes(path, zlibCompress(s.bytes()));
}

}  // namespace zdl::test
