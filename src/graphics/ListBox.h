// ListBox: a small list box as the measurement classes need it: item texts,
// a selection flag per item and a click notification.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/UString.h"

namespace zdl {

class ListBox {
 public:
  // Called by click() with the sender (nullptr when the code, not the user,
  // fires it).
  using ClickHandler = std::function<void(void* Sender)>;

  // Appends an item, not selected; returns its index.
  std::int32_t addItem(const UString& text);
  // Removes item i; the items behind it move down. Outside the list:
  // EListError "Listenindex überschreitet das Maximum (i)".
  void deleteItem(std::int32_t i);
  // Removes every item.
  void clear();
  std::int32_t count() const { return static_cast<std::int32_t>(items_.size()); }
  // The text of item i; EListError outside the list.
  const UString& item(std::int32_t i) const;
  // Selection of item i; EListError outside the list.
  bool selected(std::int32_t i) const;
  void setSelected(std::int32_t i, bool on);

  // The click notification: calls OnClick (when set) with Sender.
  void click(void* Sender = nullptr);
  ClickHandler OnClick;

 private:
  struct Item {
    UString text;
    bool selected = false;
  };
  std::size_t position(std::int32_t i) const;
  std::vector<Item> items_;
};

}  // namespace zdl
