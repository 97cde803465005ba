// The process's number format, as the operating system gives it.
#pragma once

namespace zdl {

// The decimal separator of the process's number format. On POSIX: that of
// the locale the environment names for numbers (LC_ALL, then LC_NUMERIC,
// then LANG, as setlocale(LC_NUMERIC, "") would choose it); '.' for the C
// locale, and when the named locale is not installed. On Windows: the first
// character of the user locale's decimal separator, '.' when it cannot be
// read. Read anew on each call; the process's own C and C++ locales stay as
// they are, so other number texts of the program keep their '.'.
char16_t decimalSeparator();

}  // namespace zdl
