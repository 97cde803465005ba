// The record set's parameter calculation: the per-AOI values of a record,
// the inhibition, the full recalculation and the settings that drive them.
#include "videorpt/TVideoRptSet.h"

#include "runtime/Checked.h"
#include "videorpt/ParameterFormulas.h"
#include "videorpt/SignalScale.h"

namespace zdl {

// Returns record i by reference and throws the range error instead of handing out a null pointer
// when record() finds none. The callers below pass 1-based numbers from 1 to Anzahl().
TVideoFldat& TVideoRptSet::recordAt(std::int32_t i) const {
  TVideoFldat* rec = record(i);
  if (rec == nullptr) throwRangeError();
  return *rec;
}

// Fills one record's per-AOI values, with slot k for the k-th AOI in RangeList. No is stored
// before the empty check, so a set without AOIs still numbers its records.
void TVideoRptSet::calcRangeValues(TVideoFldat& fldat, std::int32_t No) {
  TVideoHeader* const hdr = videoHeader();
  // The values lean on the header's slots and frames; without a header there
  // is nothing to compute them against.
  if (!RangeList.empty() && hdr == nullptr) throwRangeError();
  VideoDataRec& d = fldat.data;
  d.No = No;
  if (RangeList.empty()) return;

  const FormulaScale scale = FormulaScale::current();
  // pulseValues receives whether the header holds an Fm frame, and every slot sees the same
  // answer.
  const bool hasFm = static_cast<bool>(hdr->FmFrame);
  // The SP factor is computed only at slot 0 and reused for every later slot, so it must outlive a
  // single pass of the loop.
  double h = 1.0;

  for (std::size_t k = 0; k < RangeList.size(); ++k) {
    const auto slot = static_cast<std::int32_t>(k);
    const TBereich& B = *RangeList[k];
    // When an AOI has a mask, the mask stands in for the AOI in all of the slot's strings, header
    // values and frame means.
    const TBereich& A = B.getMask() ? *B.getMask() : B;

    fldat.make_FoStr(slot, A);
    fldat.make_FmStr(slot, A);
    // The header's Fo and Fm for a slot are recomputed only while record 1 is processed. Records
    // after it read the values left by record 1, which is why recalcRangesData counts upward from
    // 1.
    if (No == 1) {
      hdr->calc_Fm(slot, A);
      hdr->calc_Fo(slot, A);
    }
    PulseInputs in;
    in.Fo = signalToPixel(hdr->Fo[k]);
    in.Fm = signalToPixel(hdr->Fm[k]);

    // With SPkorrektur on, every slot's Fm' is multiplied by the factor taken from slot 0's Fo'
    // and Fm'. The header Fm is scaled against slot 0's header Fo and Fm, so the first AOI drives
    // the correction for all.
    if (SPkorrektur) {
      if (k == 0) h = spFactor(d.FoStr[0], d.FmStr[0]);
      d.FmStr[k] *= h;
      in.Fm = spScaledFm(in.Fm, hdr->Fo[0], hdr->Fm[0]);
    }

    // Fm' is read after the SP step, so the pixel value carries the correction when it is on.
    in.Fmp = signalToPixel(d.FmStr[k]);
    in.F = signalToPixel(d.FoStr[k]);
    in.red = A.getBildfeldMean(hdr->RedFrame);
    in.nir = A.getBildfeldMean(hdr->IRFrame);
    in.PAR = d.PAR;
    in.hasFm = hasFm;

    const PulseValues v = pulseValues(scale, in);
    d.Yield[k] = v.Yield;
    d.Abs[k] = v.Abs;
    d.PS[k] = v.PS;
    d.NPQ[k] = v.NPQ;
    d.calcFoStr[k] = v.calcFoStr;
    d.qN[k] = v.qN;
    d.qP[k] = v.qP;
    d.qL[k] = v.qL;
    d.Y_NO[k] = v.Y_NO;
    d.Y_NPQ[k] = v.Y_NPQ;
  }
}

void TVideoRptSet::calcInhibition(TVideoFldat& fldat) const {
  VideoDataRec& d = fldat.data;
  const std::int32_t n = Rangecount();
  // A Y_refNr outside 0 to n-1, for example -1 after setRefNr(0), makes the reference yield 0.0
  // rather than throwing.
  const double ref = (Y_refNr >= 0 && Y_refNr < n) ? d.Yield[static_cast<std::size_t>(Y_refNr)] : 0.0;
  for (std::int32_t k = 0; k < n; ++k)
    d.Inh[static_cast<std::size_t>(k)] = inhibitionValue(ref, d.Yield[static_cast<std::size_t>(k)]);
}

void TVideoRptSet::calcRangeSet(TVideoFldat& fldata, std::int32_t No) {
  calcRangeValues(fldata, No);
  calcInhibition(fldata);
}

void TVideoRptSet::recalcRangesData() {
  const std::int32_t n = Anzahl();
  // Record 1 is computed first so that the header values it refreshes are in place for records 2
  // onward.
  for (std::int32_t No = 1; No <= n; ++No) calcRangeSet(recordAt(No), No);
}

void TVideoRptSet::setYieldFilter(bool aktiv, std::int32_t Nr) {
  yFilter = aktiv;
  yNr = Nr;
  const std::int32_t n = Anzahl();
  // The loop starts at 2, so record 1 keeps the values it already has while every later record is
  // recomputed.
  for (std::int32_t i = 2; i <= n; ++i) calcRangeSet(recordAt(i), i);
}

// Converts the 1-based AOI number to a 0-based slot, so setRefNr(1) selects slot 0. The
// subtraction goes through checkedSub.
void TVideoRptSet::setRefNr(std::int32_t n) { Y_refNr = checkedSub(n, 1); }

double TVideoRptSet::Y_ref(const TVideoFldat& fldata) const {
  // Unlike calcInhibition, this does not fall back to 0.0: Y_refNr goes through checkedIndex with
  // the bounds 0 to kAoiSlots - 1.
  return fldata.data.Yield[checkedIndex(Y_refNr, 0, kAoiSlots - 1)];
}

void TVideoRptSet::setETR_Korr(double x) {
  const std::int32_t n = Anzahl();
  // The same factor is handed to each record of the set in turn.
  for (std::int32_t i = 1; i <= n; ++i) recordAt(i).setETR_KORR(x);
}

double TVideoRptSet::MaxETR() const {
  const std::int32_t n = Anzahl();
  // An empty set reports 0.0.
  if (n < 1) return 0.0;
  double r = recordAt(1).ETR(1);
  const std::int32_t ranges = Rangecount();
  // The maximum starts from record 1's ETR(1) and is raised by any larger ETR in slots 0 to
  // Rangecount()-1 of records 2 onward.
  for (std::int32_t i = 2; i <= n; ++i) {
    const TVideoFldat& rec = recordAt(i);
    for (std::int32_t k = 0; k < ranges; ++k) {
      const double e = rec.ETR(k);
      if (e > r) r = e;
    }
  }
  return r;
}

}  // namespace zdl
