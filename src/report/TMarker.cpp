// TMarker: loading a marker's position and text.
#include "report/TMarker.h"

#include "stream/ItemReader.h"

namespace zdl {

void TMarker::loadFromStream(Stream& S) {
  ItemReader r(S);
  Position = r.readFloat();
  Text = r.readString();
}

}  // namespace zdl
