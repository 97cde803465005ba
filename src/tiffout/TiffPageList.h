// The TIFF writer's input: an ordered list of pages, each with its parameters.
#pragma once

#include <cstdint>
#include <vector>

#include "tiffout/TIOParamsVals.h"
#include "tiffout/TiffPage.h"

namespace zdl {

// Pages are kept as TiffPage values, which share their sample buffers with
// whoever made them (see TiffPage): the list holds references, not private
// copies, so it costs a few bytes per page however many pages it has.
//
// Typical use, one page per frame:
//   TiffPageList list;
//   const std::int32_t i = list.appendPage(TiffPage(640, 480, frame, kFrameValues));
//   TIOParamsVals& p = list.params(i);
//   p.fWidth = 640; p.fHeight = 480; p.fBitsPerSample = 16; p.fSamplesPerPixel = 1;
//   ...
//   bool aborting = false;
//   SaveToFileTIFF(list, outputName, false, aborting);   // see TiffWriter.h
class TiffPageList {
 public:
  // Appends a page (sharing its samples) with a parameter record of defaults;
  // returns the new page's index.
  std::int32_t appendPage(const TiffPage& page);
  // Number of pages.
  std::int32_t pageCount() const { return static_cast<std::int32_t>(entries_.size()); }
  // The parameter record of page i. An index outside 0..pageCount()-1 raises
  // EListError "Listenindex überschreitet das Maximum (<i>)".
  TIOParamsVals& params(std::int32_t i);
  const TIOParamsVals& params(std::int32_t i) const;
  // A copy of page i (same size, same samples); index failures as params().
  TiffPage page(std::int32_t i) const;
  // Selection, consulted by a save of the selected pages only. New pages are
  // not selected. Index failures as params().
  void setSelected(std::int32_t i, bool selected);
  bool isSelected(std::int32_t i) const;

 private:
  struct Entry {
    TiffPage page;
    TIOParamsVals params;
    bool selected = false;
  };
  Entry& at(std::int32_t i);
  const Entry& at(std::int32_t i) const;

  std::vector<Entry> entries_;
};

}  // namespace zdl
