// Value-type codes of the streamed items.
#pragma once

#include <cstdint>

namespace zdl {

// Value-type codes of the streamed items.
enum class ValueType : std::uint8_t {
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaLString = 12,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
  vaDouble = 21,
};

}  // namespace zdl
