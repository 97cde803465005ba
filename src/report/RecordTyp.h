// The record type of a measurement set's header.
#pragma once

#include <cstdint>

namespace zdl {

// Stored as one raw byte; a loaded byte is not range-checked, so a RecordTyp
// may hold values beyond Taver (the fixed underlying type allows that).
enum class RecordTyp : std::uint8_t {
  LC = 0,
  IC = 1,
  ICR = 2,
  MAN = 3,
  UNKNOWN = 4,
  ASP = 5,
  TRUN = 6,
  Taver = 7,
};

}  // namespace zdl
