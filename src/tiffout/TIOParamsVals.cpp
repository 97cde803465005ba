// Normalisation of a page's parameter record before it is written.
#include "tiffout/TIOParamsVals.h"

namespace zdl {

void normaliseTiffParams(TIOParamsVals& params) {
  params.fTIFF_Compression = ioTIFF_UNCOMPRESSED;
  params.fTIFF_PhotometInterpret = ioTIFF_BLACKISZERO;
}

}  // namespace zdl
