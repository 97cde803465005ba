// TKineticHeader: THeader with the kinetic fields (log_tau, t_Faktor, ML) and
// the name and directory of the file the set came from.
#pragma once

#include <cstdint>

#include "report/THeader.h"

namespace zdl {

class TKineticHeader : public THeader {
 public:
  // The inherited construction, then reset(false); PARListFname, Fpath empty.
  TKineticHeader();

  // Inherited reset, then log_tau 7, t_Faktor 1, ML 0, Fname empty.
  // PARListFname and Fpath stay.
  void reset(bool keepFoFm) override;
  // Inherited save (items 1 to 8), then log_tau (integer item) and t_Faktor
  // (raw byte).
  void saveToStream(Stream& S) override;
  // Inherited load, then log_tau and t_Faktor.
  void loadFromStream(Stream& S) override;
  // Inherited copy, then newH's ML := ML. When newH is a plain THeader it
  // has no ML and only the inherited part is copied.
  void copyTo(THeader& newH) const override;

  // Fname := name, Fpath := path.
  void set_Fname(const UString& path, const UString& name);
  const UString& get_Fname() const { return Fname; }
  const UString& get_Fpath() const { return Fpath; }
  std::int32_t get_ML() const { return ML; }
  void set_ML(std::int32_t i) { ML = i; }

  UString PARListFname;
  std::int32_t log_tau = 0;
  std::uint8_t t_Faktor = 0;
  std::int32_t ML = 0;
  UString Fname;
  UString Fpath;
};

}  // namespace zdl
