// The system's failures: one base class and the named classes the user sees.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "runtime/SourceLocation.h"

namespace zdl {

// Base of every failure the system raises. what() is the message (UTF-8),
// className() the class name shown in the top-level failure text, location()
// a stable 32-bit rendering of the throw site (file and line).
class Exception : public std::exception {
 public:
  explicit Exception(std::string message,
                     SourceLocation where = SourceLocation::current());
  const char* what() const noexcept override { return message_.c_str(); }
  virtual const char* className() const noexcept { return "Exception"; }
  std::uint32_t location() const noexcept { return location_; }

 private:
  std::string message_;
  std::uint32_t location_;
};

#define ZDL_DECLARE_EXCEPTION(Name)                                          \
  class Name : public Exception {                                            \
   public:                                                                   \
    using Exception::Exception;                                              \
    const char* className() const noexcept override { return #Name; }        \
  }

ZDL_DECLARE_EXCEPTION(EwrongFileTyp);
ZDL_DECLARE_EXCEPTION(EReadError);
ZDL_DECLARE_EXCEPTION(EWriteError);
ZDL_DECLARE_EXCEPTION(ERangeError);
ZDL_DECLARE_EXCEPTION(EIntOverflow);
ZDL_DECLARE_EXCEPTION(EConvertError);
ZDL_DECLARE_EXCEPTION(EListError);
ZDL_DECLARE_EXCEPTION(EZDecompressionError);
ZDL_DECLARE_EXCEPTION(EFOpenError);
ZDL_DECLARE_EXCEPTION(EFCreateError);
ZDL_DECLARE_EXCEPTION(EOutOfMemory);
ZDL_DECLARE_EXCEPTION(EAbstractError);
ZDL_DECLARE_EXCEPTION(EZeroDivide);

#undef ZDL_DECLARE_EXCEPTION

// The platform's fixed texts.
inline constexpr const char* kReadErrorText = "Stream-Lesefehler";
inline constexpr const char* kWriteErrorText = "Stream-Schreibfehler";
inline constexpr const char* kInvalidPropertyText = "Ungültiger Eigenschaftswert";
inline constexpr const char* kRangeErrorText = "Fehler bei Bereichsprüfung";
inline constexpr const char* kIntOverflowText = "Integerüberlauf";
inline constexpr const char* kOutOfMemoryText = "Zu wenig Arbeitsspeicher";
inline constexpr const char* kAbstractErrorText = "Abstrakter Fehler";
inline constexpr const char* kZeroDivideText = "Division durch Null";

// "Listenindex überschreitet das Maximum (<index>)"
std::string listIndexText(std::int64_t index);

}  // namespace zdl
