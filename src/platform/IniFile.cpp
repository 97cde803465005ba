// Reader of initialisation files and their integer conversion.
#include "platform/IniFile.h"

#include <algorithm>
#include <limits>

#include "platform/File.h"
#include "platform/StrToInt.h"

namespace zdl {

namespace {

// Only space and tab count as blanks; other whitespace stays part of names and values.
bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view trim(std::u16string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Only a to z are folded, so section and key names with non-ASCII letters match only in the same
// case.
char16_t foldAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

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

std::string readWholeFile(const std::string& path) {
  // The constructor throws EFOpenError when the file cannot be opened or is not a regular file.
  File file(path, File::Mode::Read);
  std::string bytes;
  char chunk[8192];
  // Read until the end rather than trusting the size, so a file that changes
  // while it is read still gives what was there.
  for (;;) {
    const std::size_t n = file.read(chunk, sizeof chunk);
    if (n == 0) break;
    bytes.append(chunk, n);
  }
  return bytes;
}

UString decode(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // A UTF-16 byte order mark is tested first, then the UTF-8 mark. Text without a mark is read in
  // the ANSI code page.
  if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
    const bool little = byte(0) == 0xFF;
    UString out;
    out.reserve(bytes.size() / 2);
    // Bytes are taken in pairs after the mark, and an odd last byte is dropped. FF FE 41 00 gives
    // "A".
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const unsigned lo = little ? byte(i) : byte(i + 1);
      const unsigned hi = little ? byte(i + 1) : byte(i);
      // The shift binds tighter than the OR, so this is lo | (hi << 8).
      out += static_cast<char16_t>(lo | hi << 8);
    }
    return out;
  }
  if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
    return fromUtf8(bytes.substr(3));
  return fromAnsi(bytes);
}

}  // namespace

std::int32_t iniStrToInt(std::u16string_view text) {
  // When tryStrToInt gives nothing, leading digits are read instead. " 12abc" gives 12, text with
  // no digits gives 0, and a sign is stepped over without being applied.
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

IniFile::IniFile(const std::string& path) {
  // A missing path, or one naming a directory, leaves no sections, so every lookup returns its
  // default.
  if (!fileExists(path)) return;
  parse(decode(readWholeFile(path)));
}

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

    // A comment needs ';' as the first character after trimming. A ';' later in a line stays part
    // of the value.
    if (line.empty() || line.front() == u';') continue;
    if (line.front() == u'[') {
      std::u16string_view name = line.substr(1);
      // The name runs up to the first ']', or to the end when there is none. "[ Main ] x" gives
      // "Main".
      name = trim(name.substr(0, name.find(u']')));
      // A repeated section adds nothing: the first one answers every lookup.
      if (index_.emplace(folded(name), sections_.size()).second) {
        sections_.push_back(Section{UString(name), {}});
        current = &sections_.back();
      } else {
        // Entries below a repeated header are dropped until the next new section. Lines before the
        // first header are dropped as well.
        current = nullptr;
      }
      continue;
    }
    const std::size_t eq = line.find(u'=');
    // Lines without '=' are skipped. The key ends at the first '=', so "a = b = c" gives key "a"
    // and value "b = c".
    if (!current || eq == std::u16string_view::npos) continue;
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
  if (const Section* s = findSection(section))
    for (const auto& [k, v] : s->entries)
      if (equalNoCase(k, key)) return v;
  return UString(defaultText);
}

std::int32_t IniFile::readInteger(std::u16string_view section, std::u16string_view key,
                                  std::int32_t defaultValue) const {
  // The default goes through text and back. An existing key whose value is "abc" gives 0, not
  // defaultValue.
  return iniStrToInt(readString(section, key, ascii(std::to_string(defaultValue))));
}

}  // namespace zdl
