// One entry of the text-mode status panel.
#pragma once

#include <cstdint>

#include "runtime/UString.h"

namespace zdl {

struct Status {
  UString Name;                // label text
  std::uint8_t Tx = 0;         // text column
  std::uint8_t Ty = 0;         // text row
  std::uint8_t TLen = 0;       // field width in characters
  std::uint8_t High = 0;       // highlight attribute
  char16_t Taste = u'@';       // hot key; '@' means none
  std::uint8_t Taste_pos = 0;  // 1-based position of the hot-key letter in Name; 0 for none
  bool Sperre = false;         // locked
  bool Aktiv = false;          // active
  bool CursPos = false;        // cursor position
  bool WertAnz = false;        // a value is shown
  std::int32_t Wert = 0;       // the value
};

}  // namespace zdl
