// A loaded measurement as a plain value, and the model built back from it.
#include "analysis/Measurement.h"

#include "analysis/MeasurementFile.h"
#include "runtime/UString.h"
#include "videorpt/TVideoFldat.h"

namespace zdl::analysis {

namespace {

// The loader allocates every frame it reads; a frame that is absent all the
// same is handed out as a frame of zeros, so that a value never holds none.
SharedFrame presentFrame(const pbildfeld& frame) { return frame ? frame : newBildfeld(); }

// The model's frame references are writable; on the paths that use a
// value's model (AOI means, masks) nothing writes through them.
pbildfeld modelFrame(const SharedFrame& frame) {
  return std::const_pointer_cast<std::uint16_t[]>(frame);
}

}  // namespace

Measurement readMeasurement(const std::string& path) {
  const std::int32_t version = readVersionNumber(path);
  TVideoHeader header;
  TVideoRptSet set;
  loadFile(path, header, set);

  Measurement m;
  m.info = makeInfoReport(path, version, header, set);
  m.fo = presentFrame(header.FoFrame);
  m.fm = presentFrame(header.FmFrame);
  m.nir = presentFrame(header.IRFrame);
  m.red = presentFrame(header.RedFrame);
  m.records.reserve(m.info.records.size());
  for (std::size_t i = 0; i < m.info.records.size(); ++i) {
    const TVideoFldat* rec = set.record(static_cast<std::int32_t>(i + 1));
    MeasurementRecord r;
    r.f = presentFrame(rec->data.FoStrFrame);
    r.fmPrime = presentFrame(rec->data.FmStrFrame);
    r.fmPrimeCorrection = rec->data.FmStr_corr;
    m.records.push_back(std::move(r));
  }
  return m;
}

std::vector<SharedFrame> pageFrames(const Measurement& m) {
  std::vector<SharedFrame> pages = {m.fo, m.fm, m.nir, m.red};
  pages.reserve(4 + 2 * m.records.size());
  for (const MeasurementRecord& r : m.records) {
    pages.push_back(r.f);
    pages.push_back(r.fmPrime);
  }
  return pages;
}

std::vector<std::string> pageLabels(const Measurement& m) {
  std::vector<std::string> labels = {"Fo", "Fm", "NIR", "Red"};
  labels.reserve(4 + 2 * m.records.size());
  for (std::size_t n = 1; n <= m.records.size(); ++n) {
    labels.push_back("F " + std::to_string(n));
    labels.push_back("Fm' " + std::to_string(n));
  }
  return labels;
}

void loadMeasurementValue(const Measurement& m, TVideoHeader& header, TVideoRptSet& set) {
  const InfoReport& info = m.info;
  header.Date = fromUtf8(info.date);
  header.Time = fromUtf8(info.time);
  header.Settings = fromUtf8(info.settings);
  header.savedFo_Factor = info.fFactor;
  header.savedFm_Factor = info.fmFactor;
  header.FoFrame = modelFrame(m.fo);
  header.FmFrame = modelFrame(m.fm);
  header.IRFrame = modelFrame(m.nir);
  header.RedFrame = modelFrame(m.red);

  set.newSet(&header, TsetTyp::OfflineSet, false);
  for (std::size_t i = 0; i < m.records.size(); ++i) {
    const InfoRecord& ir = info.records[i];
    const MeasurementRecord& mr = m.records[i];
    auto rec = std::make_shared<TVideoFldat>();
    rec->Date = fromUtf8(ir.date);
    rec->Time = fromUtf8(ir.time);
    rec->data.PAR = ir.par;
    rec->data.FmStr_corr = mr.fmPrimeCorrection;
    rec->data.FoStrFrame = modelFrame(mr.f);
    rec->data.FmStrFrame = modelFrame(mr.fmPrime);
    set.append(rec);
  }
}

}  // namespace zdl::analysis
