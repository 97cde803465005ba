// The ordered page list of the TIFF writer.
#include "tiffout/TiffPageList.h"

#include "runtime/Checked.h"
#include "runtime/Exception.h"

namespace zdl {

std::int32_t TiffPageList::appendPage(const TiffPage& page) {
  // The size before the push is the new index, so the first page gets 0.
  const std::int32_t index = checkedInt32(static_cast<std::int64_t>(entries_.size()));
  // The new record holds the defaults of TIOParamsVals and starts unselected.
  entries_.push_back(Entry{page, TIOParamsVals{}, false});
  return index;
}

TiffPageList::Entry& TiffPageList::at(std::int32_t i) {
  // A negative index fails this check as well as one past the end.
  if (i < 0 || static_cast<std::size_t>(i) >= entries_.size()) throw EListError(listIndexText(i));
  return entries_[static_cast<std::size_t>(i)];
}

const TiffPageList::Entry& TiffPageList::at(std::int32_t i) const {
  // The const form uses the same check and error text as the non-const form.
  return const_cast<TiffPageList*>(this)->at(i);
}

TIOParamsVals& TiffPageList::params(std::int32_t i) { return at(i).params; }
const TIOParamsVals& TiffPageList::params(std::int32_t i) const { return at(i).params; }
// This returns a TiffPage value that shares the entry's sample buffer.
TiffPage TiffPageList::page(std::int32_t i) const { return at(i).page; }
void TiffPageList::setSelected(std::int32_t i, bool selected) { at(i).selected = selected; }
bool TiffPageList::isSelected(std::int32_t i) const { return at(i).selected; }

}  // namespace zdl
