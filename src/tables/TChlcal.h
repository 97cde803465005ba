// The chlorophyll calibration record and its process-wide instance.
#pragma once

#include "runtime/UString.h"

namespace zdl {

struct TChlcal {
  double Verst = 0;   // gain
  double Wert = 0;    // value
  double Konz = 0;    // concentration
  UString FreqStr;    // frequency setting as text
};

// Verst 5.063, Wert 3850.0, Konz 11400.0, FreqStr "16" from the start of the
// process; nothing in the system reads or changes it.
extern TChlcal Chlcal;

// Exit step: releases FreqStr.
void releaseChlcal();

}  // namespace zdl
