// The one-line progress display of `zdl convert`: files done of all, output
// throughput and an estimate of the time left.
#pragma once

#include <string>

#include "batch/Convert.h"

namespace zdl::batch {

// "[#######.............]  12/40 files  153.2 MB/s  0:42 left": a bar of
// barWidth cells filled by the share of the work done, the files ended, the
// output megabytes (10^6 bytes) per second so far, and the time left
// (h:mm:ss past an hour) estimated from the share done; "--:--" until
// something can be estimated.
std::string progressText(const ConvertProgress& p, int barWidth = 24);

}  // namespace zdl::batch
