// The status panel's fixed content.
#include "tables/StatusPanel.h"

namespace zdl {

namespace {

// High and CursPos are not set here, so every entry keeps their defaults of 0 and false.
Status entry(const char16_t* name, std::uint8_t tx, std::uint8_t ty, std::uint8_t len,
             char16_t key, std::uint8_t keyPos, bool locked, bool active, bool showsValue,
             std::int32_t value) {
  Status s;
  s.Name = name;
  s.Tx = tx;
  s.Ty = ty;
  s.TLen = len;
  s.Taste = key;
  // keyPos is the 1-based place of the hot-key letter in the name. Taste holds that letter in
  // upper case: in "Zoom " position 3 is 'o' with key 'O', and in " Read" position 3 is 'e' with
  // key 'E'.
  s.Taste_pos = keyPos;
  s.Sperre = locked;
  s.Aktiv = active;
  s.WertAnz = showsValue;
  s.Wert = value;
  return s;
}

}  // namespace

// Entries 0 and 23 are locked, blank placeholders with no hot key. initStatusModule builds
// StatusKeys from the Taste of entries 1..23 and skips '@'. Of these entries, Z, M, J, O, C, E and
// W add keys. Only entries 3 to 8 have WertAnz set, so only they show a value.
StatusPanelArray initialStatusPanel() {
  return {{
      entry(u"", 1, 1, 1, u'@', 0, true, false, false, 0),
      entry(u"   ", 61, 1, 18, u'@', 0, true, true, false, 0),
      entry(u"Samp. Rate  10ms ", 61, 3, 18, u'@', 0, false, true, false, 0),
      entry(u"Z       ", 61, 5, 8, u'Z', 1, false, false, true, 2048),
      entry(u"M       ", 71, 5, 8, u'M', 1, false, false, true, 4096),
      entry(u"Ft      ", 61, 7, 8, u'@', 0, false, true, true, 0),
      entry(u"Y       ", 71, 7, 8, u'@', 0, true, false, true, 0),
      entry(u"qP      ", 61, 9, 8, u'@', 0, true, false, true, 0),
      entry(u"qN      ", 71, 9, 8, u'@', 0, true, false, true, 0),
      entry(u"t:                ", 61, 11, 18, u'@', 0, false, true, false, 0),
      entry(u"  Main Menu  F10  ", 61, 13, 18, u'@', 0, false, true, false, 0),
      entry(u"Join ", 61, 10, 5, u'J', 1, false, false, false, 0),
      entry(u"Zoom ", 61, 12, 5, u'O', 3, false, false, false, 0),
      entry(u"Record", 67, 12, 6, u'C', 3, false, false, false, 0),
      entry(u"Store", 74, 12, 5, u'@', 0, false, false, false, 0),
      entry(u"Main ", 61, 16, 18, u'@', 0, false, true, false, 0),
      entry(u"Mem_1", 61, 17, 8, u'@', 0, false, false, false, 0),
      entry(u"Mem_2", 71, 17, 8, u'@', 0, false, false, false, 0),
      entry(u"Mem_3", 61, 19, 8, u'@', 0, false, false, false, 0),
      entry(u"Mem_4", 71, 19, 8, u'@', 0, false, false, false, 0),
      entry(u" Read", 61, 21, 5, u'E', 3, false, false, false, 0),
      entry(u" Write", 67, 21, 6, u'W', 2, false, false, false, 0),
      entry(u"Clear", 74, 21, 5, u'@', 0, false, false, false, 0),
      entry(u"", 1, 1, 1, u'@', 0, true, false, false, 0),
  }};
}

// The panel gets its content while this file's globals are initialised. initStatusModule reads its
// hot keys, so the panel must hold this content by then.
StatusPanelArray StatusPanel = initialStatusPanel();

void releaseStatusPanel() {
  // Only the names are cleared. Positions, keys, flags and values keep their contents, and all 24
  // entries stay in place.
  for (Status& s : StatusPanel) s.Name = UString();
}

}  // namespace zdl
