// Named kernel objects (events and mutexes) that processes of one logon share.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/UString.h"

namespace zdl {

// Opaque reference to a named object; nullptr when a creation failed.
using KernelHandle = void*;

enum class KernelObjectKind { Event, Mutex };

// What the registry knows of one object: its name, its kind and the state it
// was created in. For an event, initialState is "signalled"; for a mutex, it is
// "owned by the creator" and manualReset is false.
struct KernelObjectInfo {
  UString name;
  KernelObjectKind kind;
  bool manualReset;
  bool initialState;
};

// Creates the named event, or opens it when an object of that name exists (the
// given states then do not apply). Returns nullptr when the name belongs to an
// object of the other kind.
KernelHandle createNamedEvent(std::u16string_view name, bool manualReset, bool initiallySignalled);

// Creates the named mutex, or opens it as createNamedEvent does.
KernelHandle createNamedMutex(std::u16string_view name, bool initiallyOwned);

// Closes one handle; the object goes when its last handle is closed. Returns
// false for nullptr or a handle that is not open.
bool closeKernelObject(KernelHandle handle);

// The named objects of this process that still exist, in creation order.
// Without real kernel objects this is the whole registry; it serves tests.
std::vector<KernelObjectInfo> listKernelObjects();

}  // namespace zdl
