// Magic word and version check at the start of a measurement file.
#include "filer/Preamble.h"

#include "runtime/Checked.h"
#include "runtime/Exception.h"
#include "runtime/StrToInt.h"
#include "stream/ItemReader.h"
#include "stream/ItemWriter.h"

namespace zdl {

namespace {

constexpr std::int32_t kHighestVersion = 256;

// Character at a 1-based position, range-checked.
char16_t charAt(const UString& s, std::int64_t position) {
  return s[checkedIndex(position, 1, static_cast<std::int64_t>(s.size())) - 1];
}

}  // namespace

std::int32_t VersionNumber(const UString& version) {
  const UString digits{charAt(version, 1), charAt(version, 3), charAt(version, 4)};
  return strToInt(digits);
}

std::int32_t ReadPreamble(Stream& stream) {
  // The reader takes the stream byte by byte, so nothing past the preamble is consumed.
  ItemReader items(stream);
  if (items.readString() != u"Verdolumen") throw EwrongFileTyp("No Verdolumen file.");
  const std::int32_t version = VersionNumber(items.readString());
  if (version > kHighestVersion) throw EwrongFileTyp("File version unknown.");
  if (version >= kFirstESPVersion) {
    items.readString();
    items.readString();
  }
  return version;
}

void WritePreamble(Stream& stream, const UString& version, const UString& creator) {
  const bool further = VersionNumber(version) >= kFirstESPVersion;
  ItemWriter items(stream);
  items.writeString(u"Verdolumen");
  items.writeString(version);
  if (further) {
    items.writeString(creator);
    items.writeString(u"");
  }
}

}  // namespace zdl
