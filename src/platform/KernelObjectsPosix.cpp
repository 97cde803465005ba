// Named kernel objects on POSIX: an in-process registry, since the platform has
// no named events or mutexes. It records each object once and lets a second
// creation of the same name open the first.
#include "platform/KernelObjects.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace zdl {

namespace {

struct Entry {
  KernelObjectInfo info;
  std::size_t handles = 0;
};

struct Registry {
  std::mutex lock;
  std::vector<std::unique_ptr<Entry>> entries;  // creation order
};

Registry& registry() {
  static Registry r;
  return r;
}

KernelHandle createOrOpen(const KernelObjectInfo& info) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  for (const auto& e : r.entries) {
    if (e->info.name != info.name) continue;
    if (e->info.kind != info.kind) return nullptr;
    ++e->handles;
    return e.get();
  }
  r.entries.push_back(std::make_unique<Entry>(Entry{info, 1}));
  return r.entries.back().get();
}

}  // namespace

KernelHandle createNamedEvent(std::u16string_view name, bool manualReset, bool initiallySignalled) {
  return createOrOpen({UString(name), KernelObjectKind::Event, manualReset, initiallySignalled});
}

KernelHandle createNamedMutex(std::u16string_view name, bool initiallyOwned) {
  return createOrOpen({UString(name), KernelObjectKind::Mutex, false, initiallyOwned});
}

bool closeKernelObject(KernelHandle handle) {
  if (!handle) return false;
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  const auto it = std::find_if(r.entries.begin(), r.entries.end(),
                               [&](const auto& e) { return e.get() == handle; });
  if (it == r.entries.end()) return false;
  if (--(*it)->handles == 0) r.entries.erase(it);
  return true;
}

std::vector<KernelObjectInfo> listKernelObjects() {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  std::vector<KernelObjectInfo> out;
  out.reserve(r.entries.size());
  for (const auto& e : r.entries) out.push_back(e->info);
  return out;
}

}  // namespace zdl
