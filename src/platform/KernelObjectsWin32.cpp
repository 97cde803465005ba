// Named kernel objects on Windows: real events and mutexes in the logon's
// local namespace, created with default security. The process also records
// what it created, so that listKernelObjects can tell its own objects.
#include "platform/KernelObjects.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace zdl {

namespace {

// One name this process holds: the real handles to it, one per creation.
struct Entry {
  KernelObjectInfo info;
  std::vector<HANDLE> handles;
};

struct Registry {
  std::mutex lock;
  std::vector<std::unique_ptr<Entry>> entries;  // creation order
};

Registry& registry() {
  static Registry r;
  return r;
}

// The zero-terminated name the wide calls take.
std::wstring wideName(std::u16string_view name) { return std::wstring(name.begin(), name.end()); }

// Records a handle the system gave for info's name. A second creation of a
// name in this process returns the reference of the first, as on POSIX.
KernelHandle record(const KernelObjectInfo& info, HANDLE h) {
  if (!h) return nullptr;
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  for (const auto& e : r.entries) {
    if (e->info.name != info.name) continue;
    e->handles.push_back(h);
    return e.get();
  }
  r.entries.push_back(std::make_unique<Entry>(Entry{info, {h}}));
  return r.entries.back().get();
}

}  // namespace

KernelHandle createNamedEvent(std::u16string_view name, bool manualReset, bool initiallySignalled) {
  // When the name exists the system opens that object and ignores the states;
  // a name held by a mutex gives no handle.
  const HANDLE h =
      CreateEventW(nullptr, manualReset, initiallySignalled, wideName(name).c_str());
  return record({UString(name), KernelObjectKind::Event, manualReset, initiallySignalled}, h);
}

KernelHandle createNamedMutex(std::u16string_view name, bool initiallyOwned) {
  const HANDLE h = CreateMutexW(nullptr, initiallyOwned, wideName(name).c_str());
  return record({UString(name), KernelObjectKind::Mutex, false, initiallyOwned}, h);
}

bool closeKernelObject(KernelHandle handle) {
  if (!handle) return false;
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  const auto it = std::find_if(r.entries.begin(), r.entries.end(),
                               [&](const auto& e) { return e.get() == handle; });
  if (it == r.entries.end()) return false;
  CloseHandle((*it)->handles.back());
  (*it)->handles.pop_back();
  if ((*it)->handles.empty()) r.entries.erase(it);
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
