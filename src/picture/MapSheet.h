// The overview sheet of one parameter: a thumbnail of every page in a grid
// of at most 10 columns, each labelled, with one title and one colour bar.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "picture/ColorBar.h"
#include "picture/ColorScale.h"
#include "picture/RgbImage.h"

namespace zdl::picture {

inline constexpr int kThumbWidth = 160;
inline constexpr int kThumbHeight = 120;
inline constexpr int kSheetColumns = 10;

// A page reduced to 160 x 120: each value the mean of the values of its
// 4 x 4 block, NaN when fewer than half of the block have one.
std::vector<float> thumbnail(std::span<const float> plane);

struct SheetPage {
  std::vector<float> thumb;  // 160 x 120, from thumbnail()
  std::string label;         // written under it
};

// Where thumbnail i lies on a sheet of n pages.
struct SheetLayout {
  int columns = 0, rows = 0, width = 0, height = 0;
  BarBox bar;
  int thumbX(int i) const;
  int thumbY(int i) const;
};
SheetLayout sheetLayout(int pages);

// The sheet of the pages in order, row by row.
RgbImage renderSheet(const std::vector<SheetPage>& pages, const ColorScale& scale,
                     std::string_view title);

}  // namespace zdl::picture
