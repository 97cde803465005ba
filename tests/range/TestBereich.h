// Test AOIs: one that paints given pixel runs, with access to the protected
// scanlines and vertex array, and a failure-text helper.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/Exception.h"
#include "range/TBereich.h"

namespace zdl::test {

struct Run {
  std::int32_t y, x1, x2;  // inclusive
};

class TestBereich : public TBereich {
 public:
  // Runs painted in the AOI colour by DrawOn, besides the base preparation.
  std::vector<Run> runs;
  // Every label text DrawOn was given.
  std::vector<std::u16string> labels;

  void DrawOn(Canvas& canvas, double scal, std::u16string_view s, bool filled) override {
    labels.emplace_back(s);
    TBereich::DrawOn(canvas, scal, s, filled);
    for (const Run& r : runs)
      for (std::int32_t x = r.x1; x <= r.x2; ++x) canvas.SetPixel(x, r.y, color);
  }
  void setLines(std::vector<ThLine> lines) { Lines = std::move(lines); }
  void derive() { calcLines(); }
  const TVertex& vertex(std::size_t i) const { return points[i]; }
  void setRaster(std::uint32_t w, std::uint32_t h) {
    Maxwidth = w;
    MaxHeight = h;
  }
};

template <typename E, typename F>
void expectFailure(F&& f, const char* text) {
  try {
    f();
    ADD_FAILURE() << "no failure, expected " << text;
  } catch (const E& e) {
    EXPECT_STREQ(e.what(), text);
  }
}

inline constexpr const char* kRange = "Fehler bei Bereichsprüfung";
inline constexpr const char* kOverflow = "Integerüberlauf";

}  // namespace zdl::test
