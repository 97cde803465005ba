// The generator's file writer: preamble, header and records in the layouts
// the loader reads, through the model's save operations.
#include "MeasurementWriter.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "DeflateFileStream.h"
#include "FrameSynth.h"
#include "filer/LoadMeasurement.h"
#include "filer/Preamble.h"
#include "videorpt/TVideoFldat.h"
#include "videorpt/TVideoHeader.h"

namespace zdl {

namespace {

// Adds minutes and wraps at midnight, keeping the seconds: "23:58:30" plus 3 gives "00:01:30".
// Fields that cannot be parsed stay 0.
UString minutesLater(const std::string& time, int minutes) {
  int h = 0, m = 0, s = 0;
  std::sscanf(time.c_str(), "%d:%d:%d", &h, &m, &s);
  const int total = (h * 60 + m + minutes) % (24 * 60);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", total / 60, total % 60, s);
  return ascii(buf);
}

// With an empty list record i gets 100 × (i + 1). Otherwise the list is cycled: par {50, 300}
// gives record 2 the value 50.
int parOf(const GeneratorOptions& o, int i) {
  if (o.par.empty()) return 100 * (i + 1);
  return o.par[static_cast<std::size_t>(i) % o.par.size()];
}

}  // namespace

void writeMeasurement(const GeneratorOptions& o) {
  // Whether frames are 16-bit depends only on the output file's name.
  const bool wide = isSixteenBitFile(o.output);
  const std::int32_t version = VersionNumber(fromUtf8(o.version));
  // Header frames are 16-bit in .xzdl files; record frames only from version
  // 253 on. 8-bit frames get 8-bit values.
  const int headerMax = wide ? 1023 : 255;
  const int recordMax = wide && version >= kFirstESPVersion ? 1023 : 255;
  FrameSynth synth(o.seed);
  // With uniform frames the synthetic parameters are ignored; synthetic frames always get noise
  // 0.01.
  auto frame = [&](double bg, double leaf, std::uint16_t uniformValue, int maxValue) {
    return o.uniform ? uniformFrame(uniformValue) : synth.frame(bg, leaf, 0.01, maxValue);
  };

  TVideoHeader header;
  header.Typ = static_cast<RecordTyp>(o.typ);
  header.Anz = o.records;
  // The PAR range starts from the first record's PAR, or 0 when there are no records.
  header.PARmin = header.PARmax = o.records > 0 ? parOf(o, 0) : 0;
  for (int i = 0; i < o.records; ++i) {
    header.PARmin = std::min(header.PARmin, parOf(o, i));
    header.PARmax = std::max(header.PARmax, parOf(o, i));
  }
  header.set_Date(fromUtf8(o.date));
  header.set_time(fromUtf8(o.time));
  header.set_Comment(fromUtf8(o.comment));
  header.set_SettingString(fromUtf8(o.settings));
  using Kind = FrameSynth::Fluorescence;
  auto fluorescence = [&](Kind kind, double light, std::uint16_t uniformValue, int maxValue) {
    return o.uniform ? uniformFrame(uniformValue) : synth.fluorescence(kind, light, 0.01, maxValue);
  };
  header.FoFrame = fluorescence(Kind::Fo, 0.0, o.uFo, headerMax);
  header.FmFrame = fluorescence(Kind::Fm, 0.0, o.uFm, headerMax);
  header.IRFrame = frame(0.10, 0.60, o.uIR, headerMax);
  header.RedFrame = frame(0.08, 0.12, o.uRed, headerMax);

  // The file is created only after the header frames are built. The preamble comes first, then the
  // header in the layout that matches the frame width.
  DeflateFileStream out(o.output, o.level);
  WritePreamble(out, fromUtf8(o.version), u"zdlgen");
  if (wide) header.saveToStream(out);
  else header.saveToStream8(out);

  for (int i = 0; i < o.records; ++i) {
    // light is PAR / 1000, capped at 1: PAR 200 gives 0.2.
    const double light = std::min(1.0, parOf(o, i) / 1000.0);
    std::unique_ptr<TVideoFldat> rec;
    TVideoFldat_eSP* esp = nullptr;
    // Versions before kFirstESPVersion use the old record layout, which has no FmStr_corr.
    if (version < kFirstESPVersion) {
      rec = std::make_unique<TVideoFldat_old>();
    } else {
      auto r = std::make_unique<TVideoFldat_eSP>();
      esp = r.get();
      rec = std::move(r);
    }
    rec->Date = header.Date;
    rec->Time = minutesLater(o.time, i + 1);
    rec->data.No = i + 1;
    rec->data.PAR = parOf(o, i);
    if (esp) rec->data.FmStr_corr.fill(o.fmCorr);
    rec->data.FoStrFrame = fluorescence(Kind::F, light, o.uF, recordMax);
    rec->data.FmStrFrame = fluorescence(Kind::Fmp, light, o.uFmp, recordMax);
    // eSP records in 8-bit files are saved with the 8-bit layout; old records and records in .xzdl
    // files use saveToStream.
    if (esp && !wide) esp->saveToStream8(out);
    else rec->saveToStream(out);
  }
  // The destructor only releases zlib and closes the file, so without finish the zlib stream would
  // lack its final block.
  out.finish();
}

}  // namespace zdl
