// TMarker: a position with a text, kept in a set's marker list.
#pragma once

#include "runtime/UString.h"
#include "stream/Stream.h"

namespace zdl {

class TMarker {
 public:
  // The class name written in front of every marker of a stored marker list.
  static constexpr const char16_t* kClassName = u"TMarker";

  TMarker(double Pos, const UString& S) : Position(Pos), Text(S) {}
  virtual ~TMarker() = default;

  double getPosition() const { return Position; }
  const UString& getText() const { return Text; }

  // Reads a float item into Position and a string item into Text (exactly
  // their bytes). The class-name item in front is read by the caller.
  // EReadError on bad or short data.
  void loadFromStream(Stream& S);

  double Position;
  UString Text;
};

}  // namespace zdl
