// TVideoHeader: the header of one imaging measurement, with its four
// reference frames (Fo, Fm, near-infrared, red), the dark-adapted Fo and Fm
// per AOI slot and the two intensity factors kept in the Settings string.
#pragma once

#include "frame/Bildfeld.h"
#include "report/TKineticHeader.h"
#include "videorpt/VideoDataRec.h"

namespace zdl {

class TBereich;

class TVideoHeader : public TKineticHeader {
 public:
  // No frames, both factors 1.0, every slot 0 (the construction runs reset).
  TVideoHeader();

  // Inherited reset; then, unless keepFoFm, the saved frames and the four
  // frames are released, both factors set to 1.0 and every Fo/Fm slot to 0.
  void reset(bool keepFoFm) override;
  // Inherited assignment, then both factors read from the new Settings.
  void set_SettingString(const UString& s) override;
  // 16-bit layout: the kinetic header items, then Fo, Fm, IR and Red frames
  // of 614,402 bytes each (absent frames are allocated first).
  void saveToStream(Stream& S) override;
  // Loads the 16-bit layout (the inherited load resets first, so the frames
  // are allocated anew), then reads both factors. EReadError when the data
  // ends inside an item or a frame.
  void loadFromStream(Stream& S) override;
  // The same with 8-bit frames of 307,201 bytes, widened without scaling.
  void loadFromStream8(Stream& S);
  // The header's items without its frames (either layout): the inherited load
  // and both factors. The stream is left on the first frame block, for a
  // reader that takes the frames one at a time; the frames stay absent.
  void loadItems(Stream& S);
  // 8-bit layout; ERangeError at the first frame holding a value above 255
  // (the frames before it are already written).
  void saveToStream8(Stream& S);
  // Writes the " ff" / " fmf" entries of Settings for each factor that is not
  // 0; the factor fields follow only when Settings is read again.
  void update_SettingFactors(double F_factor, double Fm_factor);

  // Per-AOI slots; a slot outside 0..100 raises ERangeError.

  // Fo[i] / Fm[i] := the signal of B's mean over FoFrame / FmFrame (0 for an
  // absent frame).
  void calc_Fo(std::int32_t i, const TBereich& B);
  void calc_Fm(std::int32_t i, const TBereich& B);
  double get_Fo(std::int32_t i) const;
  double get_Fm(std::int32_t i) const;
  // The largest Fm slot, at least 0.
  double max_Fm() const;
  // Maximal quantum yield (Fm - Fo) / Fm of slot i; 0 when Fm is too dark,
  // zero, or barely above Fo.
  double get_FvFm(std::int32_t i) const;

  pbildfeld FoFrame;
  pbildfeld FmFrame;
  pbildfeld IRFrame;
  pbildfeld RedFrame;
  V_Darray Fo{};
  V_Darray Fm{};
  double savedFo_Factor = 1.0;
  double savedFm_Factor = 1.0;
  pbildfeld savedFoFrame;
  pbildfeld savedFmFrame;

 private:
  void clear_FoFm();
  void read_F_Factor();
  void read_Fm_Factor();
  void write_F_Factor(double x);
  void write_Fm_Factor(double x);
  void loadFrames(Stream& S, bool eightBit);
};

}  // namespace zdl
