// The top-level failure text of the converter.
#include "runtime/FailureText.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#if defined(__GNUG__)
#include <cxxabi.h>
#endif


namespace zdl {

std::string failureText(std::string_view className, std::string_view module,
                        std::uint32_t location, std::string_view message) {
  // Eight hex digits plus the terminating NUL; a 32-bit value never needs more than eight, so
  // snprintf never truncates.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(location));
  std::string text = "Exception ";
  text.append(className).append(" in Modul ").append(module).append(" bei ").append(hex);
  text.append(".\n").append(message);
  // Only a non-empty message lacking a final full stop gets one: "Datei fehlt" becomes "Datei
  // fehlt.", and an empty message leaves an empty line.
  if (!message.empty() && message.back() != '.') text += '.';
  text += "\n\n";
  return text;
}

std::string moduleName(const char* programPath) {
  // A null or empty program path gives the fixed fallback name.
  if (!programPath || !*programPath) return "zdl2tiff";
  const std::string_view path = programPath;
  // Both separators, so a path given in either convention yields the bare name.
  const std::size_t sep = path.find_last_of("/\\");
  // Both "/opt/x/tool" and "C:\x\tool.exe" give the part after the last separator.
  return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

std::string foreignClassName(const std::exception& e) {
  const char* raw = typeid(e).name();
#if defined(__GNUG__)
  int status = 0;
  // __cxa_demangle returns malloc'd memory, released by std::free through the unique_ptr; a
  // non-zero status falls back to the raw typeid name.
  const std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  if (status == 0 && demangled) return demangled.get();
#endif
  return raw;
}

}  // namespace zdl
