// THeader: the base header of every measurement set (record type, record
// count, PAR range, date, time, comment, settings) and its stream part.
#pragma once

#include <cstdint>

#include "runtime/DateTimeParse.h"
#include "runtime/UString.h"
#include "report/RecordTyp.h"
#include "stream/Stream.h"

namespace zdl {

class THeader {
 public:
  // Every field zero, false or empty, then reset(false). Construction rule of
  // the whole header hierarchy: every constructor ends with reset(false).
  // Inside a constructor C++ runs that level's reset, so after the
  // most-derived constructor the most-derived reset has run, as it must.
  // A class derived from THeader (at any depth) follows the same rule.
  THeader();
  virtual ~THeader() = default;
  THeader(const THeader&) = delete;
  THeader& operator=(const THeader&) = delete;

  // Virtual operations, in slot order.

  // Date "01JAN2010", Time "00:00:00", Comment and Settings empty, Typ
  // UNKNOWN, changed false. Anz, PARmin and PARmax stay. keepFoFm is for
  // descendants.
  virtual void reset(bool keepFoFm);
  // Settings := s; changed is not touched.
  virtual void set_SettingString(const UString& s);
  // Writes items 1 to 8 (Typ raw byte, Anz, PARmin, PARmax, Date, Time,
  // Comment + "_wS_", Settings); changed := false. EWriteError on a short write.
  virtual void saveToStream(Stream& S);
  // reset(false), then reads items 1 to 7 and, when the comment holds
  // "_wS_", drops its last four characters and reads item 8 into Settings.
  // Reads exactly the bytes of those items. EReadError on bad or short data;
  // fields read so far keep their new values.
  virtual void loadFromStream(Stream& S);
  // Copies Typ, Anz, PARmin, PARmax, Date, Time, Comment, Settings, changed.
  virtual void copyTo(THeader& newH) const;

  // Anz.
  std::int32_t Anzahl() const { return Anz; }
  // "LC ", "IC ", "IC+" for LC, IC, ICR; three blanks for every other value.
  UString TypStr() const;

  // Stores s in dotted form (see toDottedDate); changed := true. ERangeError
  // for a text too short for its form, leaving everything unchanged.
  void set_Date(const UString& s);
  // Time := s; changed := true.
  void set_time(const UString& s);
  // Stores s without its leading blanks (character 32); changed := true only
  // when that differs from the stored comment.
  void set_Comment(const UString& s);

  // Date as stored.
  const UString& get_NumDate() const { return Date; }
  // Date in alpha form (NumToAlphaDate).
  UString get_AlphaDate() const;
  const UString& get_time() const { return Time; }
  const UString& get_Comment() const { return Comment; }
  const UString& get_Settings() const { return Settings; }

  // TDateTime of Date and Time. A Date the parser rejects is parsed once more
  // converted to dotted form (DashToNumDate for a dashed date, AlphaToNumDate
  // for any other that is not dotted); a dotted Date that fails, the second
  // parse and the time parse raise EConvertError. referenceYear places
  // two-digit years.
  TDateTime get_DateTime(int referenceYear = currentYear()) const;

  bool hasChanged() const { return changed; }
  // changed := false.
  void isStored() { changed = false; }
  void setunchanged() { changed = false; }

  RecordTyp Typ = RecordTyp::LC;
  std::int32_t Anz = 0;
  std::int32_t PARmin = 0;
  std::int32_t PARmax = 0;
  bool changed = false;
  UString Comment;
  UString Settings;
  UString Date;
  UString Time;
};

}  // namespace zdl
