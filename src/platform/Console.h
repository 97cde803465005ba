// The console: lines to standard output, one line from standard input, text to standard error.
#pragma once

#include <string>
#include <string_view>

namespace zdl {

// Writes text and the platform's line end (LF on POSIX, CR LF on Windows) to
// standard output.
// Output is buffered; flushOutput or the end of the process pushes it out.
void writeLine(std::string_view text);

// Pushes buffered standard output to the console.
void flushOutput();

// Flushes standard output, then reads one line from standard input and
// returns it without its line end. The end of input counts as a line.
std::string readLine();

// Writes text unchanged to standard error (unbuffered). On Windows the UTF-8
// text is converted to the console's OEM code page and its LF line ends
// become CR LF.
void writeError(std::string_view text);

}  // namespace zdl
