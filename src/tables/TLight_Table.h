// The light-curve table: intensity and length of up to 21 steps.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/UString.h"
#include "tables/TMyObject.h"

namespace zdl {

// A light curve as taken from a light-curve file. Steps 0..LastStep are valid;
// the step arrays hold steps 0..20.
class TLight_Table : public TMyObject {
 public:
  UString Path;              // folder of the light-curve file; file path is Path + FileName
  std::int32_t LastStep = 0;  // highest valid step index, at most 255
  bool Changed = false;      // the table differs from its file
  bool FileLoaded = false;   // a light-curve file is assigned
  UString FileName;          // name of the light-curve file
  std::array<std::int32_t, 21> Intens{};
  std::array<std::int32_t, 21> Length{};

  // Reset.
  void Init();
  // FileLoaded := false, FileName := empty, Changed := false; Path, LastStep
  // and the steps stay as they are.
  void Reset();

  // Intens[i] for a valid step, otherwise 0. A LastStep above 255, or a valid
  // step above 20, raises ERangeError.
  std::int32_t getIntens(std::int32_t i) const;
  // Length[i] for a valid step, otherwise 1; failures as getIntens.
  std::int32_t getLength(std::int32_t i) const;
  // Intens[i] := v for a valid step, otherwise nothing; Changed is not
  // touched. Failures as getIntens.
  void setIntens(std::int32_t i, std::int32_t v);
  // Length[i] := v, as setIntens.
  void setLength(std::int32_t i, std::int32_t v);

 protected:
  // True when 0 <= i <= LastStep; a LastStep above 255 raises ERangeError.
  bool validStep(std::int32_t i) const;
};

}  // namespace zdl
