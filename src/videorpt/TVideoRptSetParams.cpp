// The record set's parameter calculation: the per-AOI values of a record,
// the inhibition, the full recalculation and the settings that drive them.
#include "videorpt/TVideoRptSet.h"

#include <cmath>

#include "frame/PixelScale.h"
#include "frame/RoundHalfEven.h"
#include "runtime/Checked.h"
#include "videorpt/SignalScale.h"

namespace zdl {

TVideoFldat& TVideoRptSet::recordAt(std::int32_t i) const {
  TVideoFldat* rec = record(i);
  if (rec == nullptr) throwRangeError();
  return *rec;
}

double TVideoRptSet::calcFoStrValue(double Fmp, double Fm, double Fo) {
  const double f = (Fm != 0.0 && Fmp != 0.0) ? (Fm - Fo) / Fm + Fo / Fmp : 0.0;
  return f > 0.0 ? Fo / f : Fo;
}

void TVideoRptSet::calcRangeValues(TVideoFldat& fldat, std::int32_t No) {
  TVideoHeader* const hdr = videoHeader();
  // The values lean on the header's slots and frames; without a header there
  // is nothing to compute them against.
  if (!RangeList.empty() && hdr == nullptr) throwRangeError();
  VideoDataRec& d = fldat.data;
  d.No = No;
  if (RangeList.empty()) return;

  const double M = MaxPixelValue;
  const double T1 = static_cast<double>(threshold(1));
  const double T2 = static_cast<double>(threshold(2));
  const double T5 = static_cast<double>(threshold(5));
  const double T12 = static_cast<double>(threshold(12));
  const double T25 = static_cast<double>(threshold(25));
  const bool hasFm = static_cast<bool>(hdr->FmFrame);
  double h = 1.0;

  for (std::size_t k = 0; k < RangeList.size(); ++k) {
    const auto slot = static_cast<std::int32_t>(k);
    const TBereich& B = *RangeList[k];
    const TBereich& A = B.getMask() ? *B.getMask() : B;

    fldat.make_FoStr(slot, A);
    fldat.make_FmStr(slot, A);
    if (No == 1) {
      hdr->calc_Fm(slot, A);
      hdr->calc_Fo(slot, A);
    }
    const double Fo = signalToPixel(hdr->Fo[k]);
    double Fm = signalToPixel(hdr->Fm[k]);

    if (SPkorrektur) {
      // The two ratios have no value while their reference is 0 (or not a
      // number): that part of the correction is then left out (factor 1),
      // so no NaN or infinity reaches a stored value.
      if (k == 0) {
        h = d.FmStr[0] != 0.0 ? d.FoStr[0] / d.FmStr[0] : 1.0;
        if (!std::isfinite(h)) h = 1.0;
      }
      d.FmStr[k] *= h;
      if (hdr->Fm[0] != 0.0) {
        const double scaled = hdr->Fo[0] * Fm / hdr->Fm[0];
        if (std::isfinite(scaled)) Fm = scaled;
      }
    }

    const double Fmp = signalToPixel(d.FmStr[k]);
    const double F = signalToPixel(d.FoStr[k]);
    const bool same = Fm == Fmp && Fo == F;

    double Y = 0.0;
    if (!((Fm != 0.0 && Fm <= T12) || Fmp <= T5 || Fmp == 0.0 || Fmp - F <= T1))
      Y = (Fmp - F) / Fmp * 255.0;
    d.Yield[k] = Y / 255.0;

    const double R = A.getBildfeldMean(hdr->RedFrame);
    const double I = A.getBildfeldMean(hdr->IRFrame);
    d.Abs[k] = (R > 0.0 && I > R && I > 15.0) ? 1.0 - R / I : 0.0;

    double P = 0.0;
    if (d.Abs[k] > 0.0 && Y != 0.0) P = (Y / 2.0) * d.Abs[k] * d.PAR / M;
    if (P > MaxPS) P = MaxPS;
    d.PS[k] = P;

    double v = 0.0;
    if (hasFm) {
      if (Fmp <= T5) {
        v = Fm > T25 ? M : 0.0;
      } else {
        const double dd = Fm - Fmp;
        v = dd <= T2 ? 0.0 : roundHalfEven(dd / Fmp * M / 4.0);
      }
    }
    d.NPQ[k] = v / M;

    const double Fop = calcFoStrValue(Fmp, Fm, Fo);
    d.calcFoStr[k] = Fop / M;

    v = 0.0;
    if (hasFm && Fm > T12 && Fm - Fop > 0.0) {
      const double dd = Fm - Fmp;
      v = dd <= T2 ? 0.0 : roundHalfEven(dd / (Fm - Fop) * M);
    }
    d.qN[k] = v / M;

    v = 0.0;
    if (hasFm && Fm > T12) {
      if (Fmp - Fop <= T2) {
        v = (same && Fm > T25) ? M : 0.0;
      } else {
        const double dd = Fmp - F;
        v = dd <= T2 ? 0.0 : roundHalfEven(dd / (Fmp - Fop) * M);
      }
    }
    d.qP[k] = v / M;

    if (!hasFm || F <= 0.0) d.qL[k] = 0.0;
    else if (Fop >= F) d.qL[k] = d.qP[k];
    else d.qL[k] = d.qP[k] * Fop / F;

    if (!hasFm || Fm <= T12 || Fmp <= T5) {
      d.Y_NO[k] = 1.0;
    } else {
      const double S = Fo > 0.0 ? 4.0 * d.NPQ[k] + 1.0 + (Fm / Fo - 1.0) * d.qL[k] : 0.0;
      d.Y_NO[k] = S > 0.0 ? 1.0 / S : 0.0;
      if (d.Y_NO[k] > 1.0) d.Y_NO[k] = 1.0;
    }

    double ynpq = hasFm ? 1.0 - d.Yield[k] - d.Y_NO[k] : 0.0;
    if (!(ynpq >= 0.0)) ynpq = 0.0;
    d.Y_NPQ[k] = ynpq;
  }
}

void TVideoRptSet::calcInhibition(TVideoFldat& fldat) const {
  VideoDataRec& d = fldat.data;
  const std::int32_t n = Rangecount();
  const double ref = (Y_refNr >= 0 && Y_refNr < n) ? d.Yield[static_cast<std::size_t>(Y_refNr)] : 0.0;
  for (std::int32_t k = 0; k < n; ++k)
    d.Inh[static_cast<std::size_t>(k)] = ref > 0.0 ? (ref - d.Yield[static_cast<std::size_t>(k)]) / ref : 0.0;
}

void TVideoRptSet::calcRangeSet(TVideoFldat& fldata, std::int32_t No) {
  calcRangeValues(fldata, No);
  calcInhibition(fldata);
}

void TVideoRptSet::recalcRangesData() {
  const std::int32_t n = Anzahl();
  for (std::int32_t No = 1; No <= n; ++No) calcRangeSet(recordAt(No), No);
}

void TVideoRptSet::setYieldFilter(bool aktiv, std::int32_t Nr) {
  yFilter = aktiv;
  yNr = Nr;
  const std::int32_t n = Anzahl();
  for (std::int32_t i = 2; i <= n; ++i) calcRangeSet(recordAt(i), i);
}

void TVideoRptSet::setRefNr(std::int32_t n) { Y_refNr = checkedSub(n, 1); }

double TVideoRptSet::Y_ref(const TVideoFldat& fldata) const {
  return fldata.data.Yield[checkedIndex(Y_refNr, 0, kAoiSlots - 1)];
}

void TVideoRptSet::setETR_Korr(double x) {
  const std::int32_t n = Anzahl();
  for (std::int32_t i = 1; i <= n; ++i) recordAt(i).setETR_KORR(x);
}

double TVideoRptSet::MaxETR() const {
  const std::int32_t n = Anzahl();
  if (n < 1) return 0.0;
  double r = recordAt(1).ETR(1);
  const std::int32_t ranges = Rangecount();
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
