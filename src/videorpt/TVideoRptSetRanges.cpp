// The record set's AOI list with its list box, the masks and the switch
// between whole-area and masked AOIs.
#include "videorpt/TVideoRptSet.h"

#include <string>

#include "frame/FrameHelpers.h"
#include "runtime/Exception.h"
#include "videorpt/PlantDetect.h"

namespace zdl {

namespace {

// Turns an AOI number into the text of its list box item.
UString decimal(std::size_t n) { return ascii(std::to_string(n)); }

}  // namespace

void TVideoRptSet::clickListBox() {
  // Makes the list box react as if it had been clicked, passing no sender.
  if (RangeListBox) RangeListBox->click(nullptr);
}

TBereich* TVideoRptSet::Bereich(std::int32_t i) const {
  // Indexes are 0-based while AOI ids are 1-based, so Bereich(0) is the AOI with id 1.
  if (i < 0 || i >= Rangecount()) throw EListError(listIndexText(i));
  return RangeList[static_cast<std::size_t>(i)].get();
}

bool TVideoRptSet::visibleRange(std::int32_t i) const {
  if (RangeListBox) return RangeListBox->selected(i);
  // Without a list box, this call only validates i, throwing EListError for a bad index. A valid
  // index then reports not visible.
  Bereich(i);
  return false;
}

bool TVideoRptSet::addRange(std::unique_ptr<TBereich>& B) {
  // A null pointer or a full list is refused and B keeps its object. On success the move leaves B
  // empty.
  if (!B || Rangecount() >= kMaxRanges) return false;
  RangeList.push_back(std::move(B));
  TBereich& added = *RangeList.back();
  const std::size_t n = RangeList.size();
  // The id is the AOI's 1-based position, so the first AOI added gets id 1.
  added.setId(static_cast<std::int32_t>(n));
  if (RangeListBox) {
    // The new item is selected and clicked so that the new AOI shows at once.
    const std::int32_t item = RangeListBox->addItem(decimal(n));
    RangeListBox->setSelected(item, true);
    RangeListBox->click(nullptr);
  }
  // Without a header only the list changes. With one, slot n-1's Fo and Fm are computed against
  // the AOI itself, ignoring any mask, before every record is recomputed.
  if (TVideoHeader* hdr = videoHeader()) {
    data_changed = true;
    const auto slot = static_cast<std::int32_t>(n - 1);
    hdr->calc_Fo(slot, added);
    hdr->calc_Fm(slot, added);
    recalcRangesData();
  }
  return true;
}

void TVideoRptSet::deleteLastRange() {
  // An empty list is a no-op. Removing the last AOI triggers no recomputation.
  if (RangeList.empty()) return;
  data_changed = true;
  RangeList.pop_back();
  if (RangeListBox && RangeListBox->count() > 0) RangeListBox->deleteItem(RangeListBox->count() - 1);
}

void TVideoRptSet::deleteRange(std::int32_t i) {
  // Out-of-range indexes are ignored rather than thrown on.
  if (i < 0 || i >= Rangecount()) return;
  data_changed = true;
  RangeList.erase(RangeList.begin() + i);
  // renumberRanges rebuilds the items anyway; an item list that fell out of
  // step with the AOIs must not stop the deletion.
  if (RangeListBox && i < RangeListBox->count()) RangeListBox->deleteItem(i);
  // Ids after the removed AOI shift down by one. Deleting index 1 of three AOIs leaves ids 1 and
  // 2.
  renumberRanges();
  clickListBox();
  // The recomputation is needed because the slots behind index i have moved down by one.
  recalcRangesData();
}

void TVideoRptSet::renumberRanges() {
  // The items are rebuilt from scratch, one per AOI, each labelled with its new id and selected.
  if (RangeListBox) RangeListBox->clear();
  for (std::size_t k = 0; k < RangeList.size(); ++k) {
    RangeList[k]->setId(static_cast<std::int32_t>(k + 1));
    if (RangeListBox) RangeListBox->setSelected(RangeListBox->addItem(decimal(k + 1)), true);
  }
}

void TVideoRptSet::clearRanges() {
  // All 101 Fo and Fm slots of the header are zeroed, not only the ones that were used.
  if (RangeListBox) RangeListBox->clear();
  RangeList.clear();
  clickListBox();
  if (TVideoHeader* hdr = videoHeader()) {
    hdr->Fo.fill(0.0);
    hdr->Fm.fill(0.0);
  }
}

void TVideoRptSet::calcRangeMasks(const pbildfeld& Bild, std::uint8_t Limit) {
  for (auto& B : RangeList) B->calcMask(Bild, Limit);
}

void TVideoRptSet::sethomogenAOIs(bool ishomogen) {
  homogenAOI = ishomogen;
  const std::int32_t n = Anzahl();
  if (n < 1) return;
  // A non-homogeneous set with a moving sample gets masks per record: each record is masked from
  // its own frames and computed at once. The AOIs are left holding the masks of the last record.
  if (!homogenAOI && movingSample) {
    for (std::int32_t i = 1; i <= n; ++i) recalcMaskedRangeSet(i, RangeMaskMode);
    return;
  }
  const TVideoFldat& first = recordAt(1);
  // Otherwise record 1's frames give a single mask set for all records. Homogeneous AOIs use
  // FoStrFrame with limit 0, fromFo uses limit 10, and any other mode uses a yield image with
  // limit 1.
  if (homogenAOI) {
    calcRangeMasks(first.data.FoStrFrame, 0);
  } else if (RangeMaskMode == RangeMaskType::fromFo) {
    calcRangeMasks(first.data.FoStrFrame, 10);
  } else {
    const pbildfeld scratch = newBildfeld();
    // The scratch frame receives the yield image, which the masks are then computed from.
    calcYieldImage(first.data.FmStrFrame, first.data.FoStrFrame, first.data.FmStrFrame, scratch, 2);
    calcRangeMasks(scratch, 1);
  }
  recalcRangesData();
}

void TVideoRptSet::recalcMaskedRangeSet(std::int32_t i, RangeMaskType Mask) {
  TVideoFldat& rec = recordAt(i);
  VideoDataRec& d = rec.data;
  // Both scratch frames are allocated on every call, even for modes that use only one or none.
  const pbildfeld s1 = newBildfeld();
  const pbildfeld s2 = newBildfeld();
  switch (Mask) {
    case RangeMaskType::fromPlantdetection:
      // Plant detection runs once per record, and an existing maskFrame is reused on later calls.
      if (!d.maskFrame) {
        // Allocated only once the detection has run, so a failing detection
        // leaves no empty mask frame behind to be taken for a result.
        copyFrame(d.FoStrFrame, s1);
        detectPlant(s1, ".\\");
        copyFrame(d.FmStrFrame, s2);
        detectPlant(s2, ".\\");
        // The two detections are merged with saturation at 255. The mask is then copied from s2.
        addFramesSaturated(s1, s2, 255);
        pbildfeld mask = newBildfeld();
        copyFrame(s2, mask);
        d.maskFrame = std::move(mask);
      }
      calcRangeMasks(d.maskFrame, 1);
      break;
    case RangeMaskType::fromFo:
      calcRangeMasks(d.FoStrFrame, 10);
      break;
    case RangeMaskType::fromYield:
      calcYieldImage(d.FmStrFrame, d.FoStrFrame, d.FmStrFrame, s1, 2);
      calcRangeMasks(s1, 1);
      break;
  }
  // The record is recomputed with the masks just set on the AOIs.
  calcRangeSet(rec, i);
}

}  // namespace zdl
