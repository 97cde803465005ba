// Tests of the small list box: items, selection, removal and the click.
#include "graphics/ListBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Exception.h"

namespace zdl {
namespace {

// Runs f and returns "ClassName: message" of the Exception it throws, or an empty string if it
// throws none; the captureless lambdas below convert to the function pointer.
std::string failureOf(void (*f)(ListBox&), ListBox& box) {
  try {
    f(box);
  } catch (const Exception& e) {
    return std::string(e.className()) + ": " + e.what();
  }
  return "";
}

TEST(ListBoxTest, ItemsSelectionAndRemoval) {
  ListBox box;
  // addItem returns the index of the new item.
  EXPECT_EQ(box.addItem(u"1"), 0);
  EXPECT_EQ(box.addItem(u"2"), 1);
  EXPECT_EQ(box.addItem(u"3"), 2);
  EXPECT_FALSE(box.selected(1));
  box.setSelected(1, true);
  box.setSelected(2, true);
  // Deleting item 0 moves the later items down together with their selection, so "2" is now at 0
  // and still selected.
  box.deleteItem(0);
  ASSERT_EQ(box.count(), 2);
  EXPECT_EQ(box.item(0), u"2");
  EXPECT_TRUE(box.selected(0));
  EXPECT_EQ(box.item(1), u"3");
  box.clear();
  EXPECT_EQ(box.count(), 0);
}

TEST(ListBoxTest, PositionsOutsideTheItemsFail) {
  ListBox box;
  box.addItem(u"1");
  // The message carries the offending index, negative ones included.
  EXPECT_EQ(failureOf([](ListBox& b) { b.selected(1); }, box),
            "EListError: Listenindex überschreitet das Maximum (1)");
  EXPECT_EQ(failureOf([](ListBox& b) { b.setSelected(-1, true); }, box),
            "EListError: Listenindex überschreitet das Maximum (-1)");
  EXPECT_EQ(failureOf([](ListBox& b) { b.deleteItem(5); }, box),
            "EListError: Listenindex überschreitet das Maximum (5)");
  EXPECT_EQ(failureOf([](ListBox& b) { b.item(2); }, box),
            "EListError: Listenindex überschreitet das Maximum (2)");
  // The failed calls leave the items as they were.
  EXPECT_EQ(box.count(), 1);
}

TEST(ListBoxTest, ClickCallsTheHandlerWithItsSender) {
  ListBox box;
  box.click();  // no handler: nothing happens
  std::vector<void*> senders;
  box.OnClick = [&](void* sender) { senders.push_back(sender); };
  int me = 0;
  // click() with no argument passes nullptr as the sender.
  box.click();
  box.click(&me);
  EXPECT_EQ(senders, (std::vector<void*>{nullptr, &me}));
}

}  // namespace
}  // namespace zdl
