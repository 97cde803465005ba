// Writer of the streamed items.
#pragma once

#include <cstdint>

#include "runtime/UString.h"
#include "stream/Stream.h"
#include "stream/ValueType.h"

namespace zdl {

// Writes items to a stream, each in the form the item rules choose. Each item
// goes out in one write; a short write raises EWriteError "Stream-Schreibfehler".
class ItemWriter {
 public:
  explicit ItemWriter(Stream& s) : s_(s) {}

  // UTF-8 shorter than twice the code units: vaUTF8String when a byte is
  // >= 128, else vaLString above 255 bytes, else vaString; otherwise (the
  // empty string too) vaWString.
  void writeString(std::u16string_view text);
  // The smallest of vaInt8, vaInt16, vaInt32.
  void writeInteger(std::int32_t value);
  // Always vaExtended with the exact 80-bit value of the double.
  void writeFloat(double value);

 private:
  Stream& s_;
};

}  // namespace zdl
