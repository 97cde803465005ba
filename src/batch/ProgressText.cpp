// Formatting the progress line.
#include "batch/ProgressText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zdl::batch {

namespace {

std::string clock(double seconds) {
  // Negative times count as 0, and the time is rounded to whole seconds: 42 gives "0:42" and 3725
  // gives "1:02:05".
  const long long s = std::llround(std::max(0.0, seconds));
  char buf[32];
  if (s >= 3600) std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  else std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
  return buf;
}

}  // namespace

std::string progressText(const ConvertProgress& p, int barWidth) {
  const double share = std::clamp(p.fraction, 0.0, 1.0);
  // Rounding down keeps the bar full only at share 1: with 0.3 and 24 cells, 7.2 gives 7 '#' and
  // 17 '.'.
  const int filled = static_cast<int>(std::floor(share * barWidth));
  std::string text = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(barWidth - filled), '.') + "]";
  text += "  " + std::to_string(p.done) + "/" + std::to_string(p.total) + " files";
  char rate[32];
  // With no time elapsed yet the rate shows as 0.0, which avoids dividing by zero.
  const double mbps = p.elapsed > 0 ? static_cast<double>(p.bytesWritten) / 1e6 / p.elapsed : 0.0;
  std::snprintf(rate, sizeof rate, "  %.1f MB/s", mbps);
  text += rate;
  // The time left scales elapsed time by what remains: 30 s at share 0.25 gives 30·0.75/0.25 = 90
  // s, shown as "1:30".
  if (share > 0.0 && share < 1.0 && p.elapsed > 0.5)
    text += "  " + clock(p.elapsed * (1.0 - share) / share) + " left";
  else if (share >= 1.0)
    text += "  0:00 left";
  else
    text += "  --:-- left";
  return text;
}

}  // namespace zdl::batch
