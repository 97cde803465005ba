// The instrument's light-curve table with defaults, caption and file check.
#pragma once

#include <cstdint>

#include "runtime/UString.h"
#include "tables/TLight_Table.h"

namespace zdl {

class TKalvoLight_Table : public TLight_Table {
 public:
  std::uint8_t Model = 0;  // instrument model; 4 selects the second default row

  virtual ~TKalvoLight_Table() = default;

  // The TLight_Table Init, then SetDefaults.
  void Init();

  // LastStep := 19; steps 0..19 get the model's DefaultIntens and length 2,
  // then step 12 (step 11 for model 4) gets length 0. Step 20 is untouched.
  virtual void SetDefaults();
  // "Light Curve Edit" without a file; otherwise FileName, with "*" appended
  // when Changed.
  virtual UString Caption() const;
  // With FileLoaded, compares every valid step with the "LightCurve" section
  // of the file Path + FileName and sets Changed; otherwise does nothing.
  // Failures of the file access (EFOpenError) and of the steps (ERangeError)
  // propagate.
  virtual void CheckChanged();
};

}  // namespace zdl
