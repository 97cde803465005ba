// TFldat: the base class of one record of a set (its date and time) and the
// first part of every stored record.
#pragma once

#include <cstdint>

#include "runtime/UString.h"
#include "stream/Stream.h"

namespace zdl {

class TFldat {
 public:
  TFldat() = default;
  virtual ~TFldat() = default;
  TFldat(const TFldat&) = delete;
  TFldat& operator=(const TFldat&) = delete;

  // Virtual operations, in slot order.

  // Copies Date and Time into Fldata; nothing when Fldata is null.
  virtual void copyTo(TFldat* Fldata) const;
  // The record's PAR value: 0 at this level.
  virtual std::int32_t PAR() const;
  // Writes Date and Time as two string items. EWriteError on a short write.
  virtual void saveToStream(Stream& S);
  // Reads Date and Time, exactly the bytes of the two items, so raw fields of
  // a descendant follow directly. EReadError on bad or short data.
  virtual void loadFromStream(Stream& S);

  UString Date;
  UString Time;
};

}  // namespace zdl
