// The in-process registry of named kernel objects.
#include <gtest/gtest.h>

#include "platform/KernelObjects.h"

namespace zdl {
namespace {

TEST(KernelObjects, CreateOpenListAndClose) {
  const auto before = listKernelObjects().size();
  KernelHandle event = createNamedEvent(u"test.Event", true, true);
  KernelHandle mutex = createNamedMutex(u"test.Mutex", false);
  ASSERT_NE(event, nullptr);
  ASSERT_NE(mutex, nullptr);
  EXPECT_NE(event, mutex);

  // A second creation opens the first; its own states do not apply.
  KernelHandle again = createNamedEvent(u"test.Event", false, false);
  EXPECT_EQ(again, event);
  // A name taken by the other kind cannot be created.
  EXPECT_EQ(createNamedMutex(u"test.Event", true), nullptr);

  auto list = listKernelObjects();
  ASSERT_EQ(list.size(), before + 2);
  EXPECT_EQ(list[before].name, u"test.Event");
  EXPECT_EQ(list[before].kind, KernelObjectKind::Event);
  EXPECT_TRUE(list[before].manualReset);
  EXPECT_TRUE(list[before].initialState);
  EXPECT_EQ(list[before + 1].name, u"test.Mutex");
  EXPECT_EQ(list[before + 1].kind, KernelObjectKind::Mutex);
  EXPECT_FALSE(list[before + 1].initialState);

  // The object goes with its last handle.
  EXPECT_TRUE(closeKernelObject(event));
  EXPECT_EQ(listKernelObjects().size(), before + 2);
  EXPECT_TRUE(closeKernelObject(again));
  list = listKernelObjects();
  ASSERT_EQ(list.size(), before + 1);
  EXPECT_EQ(list[before].name, u"test.Mutex");
  EXPECT_TRUE(closeKernelObject(mutex));
  EXPECT_EQ(listKernelObjects().size(), before);

  EXPECT_FALSE(closeKernelObject(mutex));
  EXPECT_FALSE(closeKernelObject(nullptr));
}

}  // namespace
}  // namespace zdl
