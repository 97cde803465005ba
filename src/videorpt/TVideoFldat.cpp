// Imaging pulse records and their two stored layouts.
#include "videorpt/TVideoFldat.h"

#include "runtime/Checked.h"
#include "runtime/Exception.h"
#include "range/TBereich.h"
#include "stream/ItemReader.h"
#include "stream/ItemWriter.h"
#include "videorpt/FrameIO.h"
#include "videorpt/ParameterFormulas.h"
#include "videorpt/SignalScale.h"

namespace zdl {

namespace {
// The older layout stores only 16 groups of FoStr, FmStr, Yield and NPQ, so loads and saves of
// that layout touch slots 0..15 alone.
constexpr int kOldSlots = 16;
}

TVideoFldat::TVideoFldat() { data.FmStr_corr.fill(-1.0); }

void TVideoFldat::copyTo(TFldat* Fldata) const {
  if (!Fldata) return;
  // The type is checked before the base copy, so a wrong target raises EConvertError before its
  // date and time change.
  auto* target = dynamic_cast<TVideoFldat*>(Fldata);
  if (!target) throw EConvertError("Ungültige Typumwandlung");
  TFldat::copyTo(Fldata);
  target->data = data;
}

void TVideoFldat::loadItemsESP(Stream& S) {
  ItemReader r(S);
  // Drops the mask of the record's previous content before new items arrive, so no stale mask
  // outlives a reload.
  data.maskFrame.reset();
  data.No = r.readInteger();
  data.PAR = r.readInteger();
  for (double& v : data.FmStr_corr) v = r.readFloat();
}

void TVideoFldat::loadItemsOld(Stream& S) {
  ItemReader r(S);
  data.maskFrame.reset();
  data.No = r.readInteger();
  data.PAR = r.readInteger();
  for (int k = 0; k < kOldSlots; ++k) {
    data.FoStr[k] = r.readFloat();
    data.FmStr[k] = r.readFloat();
    data.Yield[k] = r.readFloat();
    data.NPQ[k] = r.readFloat();
  }
  // The old layout holds no corrections; -1.0 in every slot keeps make_FmStr uncorrected and
  // leaves Fhas_eSP false when TVideoRptSet::append receives the record.
  data.FmStr_corr.fill(-1.0);
}

void TVideoFldat_eSP::loadItems(Stream& S) {
  // Stops after the items; the stream stays on the F frame block, whichever frame width follows.
  TFldat::loadFromStream(S);
  loadItemsESP(S);
}

void TVideoFldat_old::loadItems(Stream& S) {
  TFldat::loadFromStream(S);
  loadItemsOld(S);
}

void TVideoFldat_eSP::loadFromStream(Stream& S) {
  TFldat::loadFromStream(S);
  loadItemsESP(S);
  // F frame first, then Fm', the order saveToStream and saveToStream8 write.
  readFrame16(S, data.FoStrFrame);
  readFrame16(S, data.FmStrFrame);
}

void TVideoFldat_eSP::loadFromStream8(Stream& S) {
  TFldat::loadFromStream(S);
  loadItemsESP(S);
  readFrame8(S, data.FoStrFrame);
  readFrame8(S, data.FmStrFrame);
}

void TVideoFldat::saveHeadESP(Stream& S) {
  // Base items first, then No, PAR and the corrections: the same order as loadItemsESP after
  // TFldat::loadFromStream.
  TFldat::saveToStream(S);
  ItemWriter w(S);
  w.writeInteger(data.No);
  w.writeInteger(data.PAR);
  for (double v : data.FmStr_corr) w.writeFloat(v);
}

void TVideoFldat_eSP::saveToStream(Stream& S) {
  saveHeadESP(S);
  writeFrame16(S, data.FoStrFrame);
  writeFrame16(S, data.FmStrFrame);
}

void TVideoFldat_eSP::saveToStream8(Stream& S) {
  saveHeadESP(S);
  writeFrame8(S, data.FoStrFrame);
  writeFrame8(S, data.FmStrFrame);
}

void TVideoFldat_old::loadFromStream(Stream& S) {
  TFldat::loadFromStream(S);
  loadItemsOld(S);
  readFrame8(S, data.FoStrFrame);
  readFrame8(S, data.FmStrFrame);
}

void TVideoFldat_old::saveToStream(Stream& S) {
  TFldat::saveToStream(S);
  ItemWriter w(S);
  w.writeInteger(data.No);
  w.writeInteger(data.PAR);
  for (int k = 0; k < kOldSlots; ++k) {
    w.writeFloat(data.FoStr[k]);
    w.writeFloat(data.FmStr[k]);
    w.writeFloat(data.Yield[k]);
    w.writeFloat(data.NPQ[k]);
  }
  writeFrame8(S, data.FoStrFrame);
  writeFrame8(S, data.FmStrFrame);
}

void TVideoFldat::make_FoStr(std::int32_t i, const TBereich& B) {
  // checkedIndex raises ERangeError outside 0..kAoiSlots - 1 before any slot is written.
  const std::size_t k = checkedIndex(i, 0, kAoiSlots - 1);
  data.FoStr[k] = pixelToSignal(B.getBildfeldMean(data.FoStrFrame));
}

void TVideoFldat::make_FmStr(std::int32_t i, const TBereich& B) {
  const std::size_t k = checkedIndex(i, 0, kAoiSlots - 1);
  // correctedFmStr gets the slot's correction; -1.0 there means no correction is added.
  data.FmStr[k] = correctedFmStr(pixelToSignal(B.getBildfeldMean(data.FmStrFrame)),
                                 data.FmStr_corr[k]);
}

double TVideoFldat::ETR(std::int32_t m) const {
  const std::size_t k = checkedIndex(m, 0, kAoiSlots - 1);
  return etrValue(data.PAR, data.Yield[k], data.Abs[k], Video_ETR_Korr);
}

}  // namespace zdl
