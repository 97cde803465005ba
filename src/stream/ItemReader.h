// Reader of the streamed items (self-describing string, integer and float
// values that begin with a value-type byte).
#pragma once

#include <cstdint>

#include "runtime/UString.h"
#include "stream/Stream.h"
#include "stream/ValueType.h"

namespace zdl {

// Reads items from a stream, consuming exactly the bytes of each item it
// reads and never more, so raw fields can follow directly. The reader holds
// no state besides the stream reference.
class ItemReader {
 public:
  explicit ItemReader(Stream& s) : s_(s) {}

  // vaString / vaLString (8-bit code page), vaWString (UTF-16LE),
  // vaUTF8String. Another type byte: EReadError "Ungültiger Eigenschaftswert";
  // a negative length: ERangeError; data that ends inside the item: EReadError
  // "Stream-Lesefehler" (long texts are read in bounded chunks, so a huge
  // length allocates only as much as the data really holds).
  UString readString();
  // vaInt8 / vaInt16 / vaInt32, sign-extended.
  std::int32_t readInteger();
  // vaExtended (rounded to double exactly as an x87 store would), vaDouble,
  // vaInt64 and the three integer forms.
  double readFloat();

 private:
  ValueType readType();
  bool readIntegerBody(ValueType t, std::int32_t& value);
  Stream& s_;
};

}  // namespace zdl
