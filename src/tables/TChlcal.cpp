// The process-wide chlorophyll calibration record.
#include "tables/TChlcal.h"

namespace zdl {

TChlcal Chlcal{5.063, 3850.0, 11400.0, u"16"};

void releaseChlcal() { Chlcal.FreqStr = UString(); }

}  // namespace zdl
