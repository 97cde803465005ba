// Read-only initialisation files: sections of "key=value" lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/UString.h"

namespace zdl {

// The integer conversion of initialisation-file values: a text that
// tryStrToInt accepts (leading blanks, sign, "$"/"x"/"0x" hex prefix) gives its
// value; any other text gives the value of its leading decimal digits, with
// leading blanks and a sign skipped and the sign not applied (saturating at
// the largest 32-bit value); a text without leading digits, the empty text
// included, gives 0. Never throws.
std::int32_t iniStrToInt(std::u16string_view text);

// The whole content of one initialisation file (platform/LoadIniFile.h reads
// one from disk).
// Lines are "[Section]" headers and "key=value" entries; names of sections
// and keys compare without regard to ASCII case, blanks around names and
// values are dropped, lines starting with ";" are comments, and of several
// equal keys in a section (or equal sections) the first one counts.
class IniFile {
 public:
  // No sections: what a missing file reads as.
  IniFile() = default;
  // The sections and entries of the text.
  explicit IniFile(std::u16string_view text);

  // The value of key in section, or defaultText when either is absent. An
  // entry present with an empty value gives the empty text.
  UString readString(std::u16string_view section, std::u16string_view key,
                     std::u16string_view defaultText) const;
  // readString with the decimal text of defaultValue as default, converted by
  // iniStrToInt.
  std::int32_t readInteger(std::u16string_view section, std::u16string_view key,
                           std::int32_t defaultValue) const;
  // True when the file has a section of that name.
  bool sectionExists(std::u16string_view section) const;

 private:
  struct Section {
    UString name;
    std::vector<std::pair<UString, UString>> entries;
  };
  const Section* findSection(std::u16string_view section) const;
  void parse(std::u16string_view text);

  std::vector<Section> sections_;
  // Section positions by their name with ASCII letters in upper case.
  std::unordered_map<UString, std::size_t> index_;
};

}  // namespace zdl
