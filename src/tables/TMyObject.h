// The empty base object type of the instrument tables.
#pragma once

namespace zdl {

// No fields and no operations; the light-curve tables derive from it.
struct TMyObject {};

}  // namespace zdl
