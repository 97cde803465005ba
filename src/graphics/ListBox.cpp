// The small list box: items, selection, click notification.
#include "graphics/ListBox.h"

#include "runtime/Exception.h"

namespace zdl {

std::size_t ListBox::position(std::int32_t i) const {
  // Every indexed access goes through here, so an index outside 0..count()-1 throws EListError
  // before the vector is touched.
  if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) throw EListError(listIndexText(i));
  return static_cast<std::size_t>(i);
}

std::int32_t ListBox::addItem(const UString& text) {
  items_.push_back(Item{text, false});
  // The new item is last, so its index is the new count minus one.
  return count() - 1;
}

void ListBox::deleteItem(std::int32_t i) {
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position(i)));
}

void ListBox::clear() { items_.clear(); }

const UString& ListBox::item(std::int32_t i) const { return items_[position(i)].text; }

bool ListBox::selected(std::int32_t i) const { return items_[position(i)].selected; }

void ListBox::setSelected(std::int32_t i, bool on) { items_[position(i)].selected = on; }

void ListBox::click(void* Sender) {
  // With no handler set, a click does nothing.
  if (OnClick) OnClick(Sender);
}

}  // namespace zdl
