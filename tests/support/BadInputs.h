// The README's bad-input table as files: each kind of bad measurement file
// with the failure it gets, for the tests of every program that reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stream/ItemWriter.h"
#include "stream/MemoryStream.h"
#include "support/TestSupport.h"

namespace zdl::test {

// The inflated content of a file holding these string items.
inline std::vector<std::uint8_t> stringItems(const std::vector<std::u16string>& items) {
  MemoryStream s;
  ItemWriter w(s);
  for (const auto& item : items) w.writeString(item);
  return s.bytes();
}

struct BadInput {
  const char* name;
  std::vector<std::uint8_t> file;  // the file's bytes as stored
  const char* className;
  const char* message;  // the exception's text (zdl2tiff's failure text ends it with a period)
};

inline std::vector<BadInput> badInputs() {
  using Bytes = std::vector<std::uint8_t>;
  const Bytes ok = stringItems({u"Verdolumen", u"2.53", u"", u""});
  Bytes corrupt = zlibCompress(ok);
  corrupt[2] = 0x07;  // first deflate block: final, reserved type
  Bytes cut = zlibCompress(ok);
  cut.resize(cut.size() / 2);
  Bytes typeByte;  // an integer item where the magic string belongs
  {
    MemoryStream s;
    ItemWriter(s).writeInteger(5);
    typeByte = s.bytes();
  }
  Bytes insideItem = stringItems({u"Verdolumen", u"2.53"});
  insideItem.resize(insideItem.size() - 2);
  Bytes negative = stringItems({u"Verdolumen"});
  negative.insert(negative.end(), {12, 0xff, 0xff, 0xff, 0xff});
  Bytes huge = stringItems({u"Verdolumen"});
  huge.insert(huge.end(), {12, 0x00, 0x00, 0x00, 0x7f, '2', '.', '5', '3'});
  const std::string foreign = "PK plain bytes";
  return {
      {"zero bytes", {}, "EReadError", "Stream-Lesefehler"},
      {"not zlib", Bytes(foreign.begin(), foreign.end()), "EZDecompressionError", "data error"},
      {"corrupt deflate", corrupt, "EZDecompressionError", "data error"},
      {"compressed data cut", cut, "EReadError", "Stream-Lesefehler"},
      {"magic lower case", zlibCompress(stringItems({u"verdolumen", u"2.52"})), "EwrongFileTyp",
       "No Verdolumen file."},
      {"magic upper case", zlibCompress(stringItems({u"VERDOLUMEN", u"2.52"})), "EwrongFileTyp",
       "No Verdolumen file."},
      {"version 2.57", zlibCompress(stringItems({u"Verdolumen", u"2.57", u"", u""})), "EwrongFileTyp",
       "File version unknown."},
      {"short version", zlibCompress(stringItems({u"Verdolumen", u"2.5"})), "ERangeError",
       "Fehler bei Bereichsprüfung"},
      {"version 2.x3", zlibCompress(stringItems({u"Verdolumen", u"2.x3"})), "EConvertError",
       "'2x3' ist kein gültiger Integerwert"},
      {"value-type byte", zlibCompress(typeByte), "EReadError", "Ungültiger Eigenschaftswert"},
      {"data ends inside an item", zlibCompress(insideItem), "EReadError", "Stream-Lesefehler"},
      {"negative string length", zlibCompress(negative), "ERangeError", "Fehler bei Bereichsprüfung"},
      {"string length beyond the data", zlibCompress(huge), "EReadError", "Stream-Lesefehler"},
  };
}

}  // namespace zdl::test
