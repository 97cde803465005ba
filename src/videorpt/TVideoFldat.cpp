// Imaging pulse records and their two stored layouts.
#include "videorpt/TVideoFldat.h"

#include "platform/Exception.h"
#include "stream/ItemReader.h"
#include "stream/ItemWriter.h"
#include "videorpt/FrameIO.h"

namespace zdl {

namespace {
constexpr int kOldSlots = 16;
}

TVideoFldat::TVideoFldat() { data.FmStr_corr.fill(-1.0); }

void TVideoFldat::copyTo(TFldat* Fldata) const {
  if (!Fldata) return;
  auto* target = dynamic_cast<TVideoFldat*>(Fldata);
  if (!target) throw EConvertError("Ungültige Typumwandlung");
  TFldat::copyTo(Fldata);
  target->data = data;
}

void TVideoFldat::loadItemsESP(Stream& S) {
  ItemReader r(S);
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
  data.FmStr_corr.fill(-1.0);
}

void TVideoFldat_eSP::loadFromStream(Stream& S) {
  TFldat::loadFromStream(S);
  loadItemsESP(S);
  readFrame16(S, data.FoStrFrame);
  readFrame16(S, data.FmStrFrame);
}

void TVideoFldat_eSP::loadFromStream8(Stream& S) {
  TFldat::loadFromStream(S);
  loadItemsESP(S);
  readFrame8(S, data.FoStrFrame);
  readFrame8(S, data.FmStrFrame);
}

void TVideoFldat_eSP::saveToStream(Stream& S) {
  TFldat::saveToStream(S);
  ItemWriter w(S);
  w.writeInteger(data.No);
  w.writeInteger(data.PAR);
  for (double v : data.FmStr_corr) w.writeFloat(v);
  writeFrame16(S, data.FoStrFrame);
  writeFrame16(S, data.FmStrFrame);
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

}  // namespace zdl
