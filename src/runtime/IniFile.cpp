// Reader of initialisation files and their integer conversion.
#include "runtime/IniFile.h"

#include <algorithm>
#include <limits>

#include "runtime/StrToInt.h"

namespace zdl {

namespace {

// Only space and tab count as blanks; CR and LF never reach trim because parse splits lines at
// them.
bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view trim(std::u16string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Only ASCII a to z fold, so other letters such as umlauts compare exactly.
char16_t foldAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

// The folded name is the key of index_, so "[main]" and "[MAIN]" land on the same section.
UString folded(std::u16string_view s) {
  UString out(s);
  for (char16_t& c : out) c = foldAscii(c);
  return out;
}

bool equalNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (foldAscii(a[i]) != foldAscii(b[i])) return false;
  return true;
}

}  // namespace

std::int32_t iniStrToInt(std::u16string_view text) {
  // The lenient path runs only for text tryStrToInt rejects: " -12abc" skips the blank and sign
  // and gives 12, not -12.
  if (auto v = tryStrToInt(text)) return *v;
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    value = std::min(kMax, value * 10 + (text[i] - u'0'));
  return static_cast<std::int32_t>(value);
}

IniFile::IniFile(std::u16string_view text) { parse(text); }

void IniFile::parse(std::u16string_view text) {
  Section* current = nullptr;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    const std::u16string_view line = trim(text.substr(pos, end - pos));
    pos = end;
    if (pos < text.size() && text[pos] == u'\r') ++pos;
    if (pos < text.size() && text[pos] == u'\n') ++pos;

    if (line.empty() || line.front() == u';') continue;
    if (line.front() == u'[') {
      std::u16string_view name = line.substr(1);
      // The name ends at the first "]" or at the end of the line when there is none: "[ Main ] x"
      // gives "Main".
      name = trim(name.substr(0, name.find(u']')));
      // A repeated section adds nothing: the first one answers every lookup.
      if (index_.emplace(folded(name), sections_.size()).second) {
        sections_.push_back(Section{UString(name), {}});
        current = &sections_.back();
      } else {
        // With current null, the entries under a repeated header are dropped until the next new
        // header.
        current = nullptr;
      }
      continue;
    }
    const std::size_t eq = line.find(u'=');
    // Entries before any header, and lines without "=", are skipped.
    if (!current || eq == std::u16string_view::npos) continue;
    // The key ends at the first "=", so "a=b=c" gives key "a" and value "b=c".
    current->entries.emplace_back(UString(trim(line.substr(0, eq))),
                                  UString(trim(line.substr(eq + 1))));
  }
}

const IniFile::Section* IniFile::findSection(std::u16string_view section) const {
  const auto it = index_.find(folded(section));
  return it == index_.end() ? nullptr : &sections_[it->second];
}

bool IniFile::sectionExists(std::u16string_view section) const {
  return findSection(section) != nullptr;
}

UString IniFile::readString(std::u16string_view section, std::u16string_view key,
                            std::u16string_view defaultText) const {
  // A linear scan in file order: the first equal key wins, and later duplicates are never read.
  if (const Section* s = findSection(section))
    for (const auto& [k, v] : s->entries)
      if (equalNoCase(k, key)) return v;
  return UString(defaultText);
}

std::int32_t IniFile::readInteger(std::u16string_view section, std::u16string_view key,
                                  std::int32_t defaultValue) const {
  // The default goes out as decimal text and back through iniStrToInt, so a missing key returns
  // defaultValue unchanged, while a present value is read leniently.
  return iniStrToInt(readString(section, key, ascii(std::to_string(defaultValue))));
}

}  // namespace zdl
