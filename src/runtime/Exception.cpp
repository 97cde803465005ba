// The failure base class: message and a stable code location.
#include "runtime/Exception.h"

#include <utility>

namespace zdl {

namespace {

// FNV-1a over the file name's last component and the line: the same throw site
// gives the same 8 hex digits in every build and on every machine.
std::uint32_t locationOf(const SourceLocation& where) {
  std::string_view file = where.file_name();
  const auto slash = file.find_last_of("/\\");
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  std::uint32_t h = 2166136261u;
  auto mix = [&h](unsigned char c) { h = (h ^ c) * 16777619u; };
  for (char c : file) mix(static_cast<unsigned char>(c));
  std::uint32_t line = where.line();
  for (int i = 0; i < 4; ++i) mix(static_cast<unsigned char>(line >> (8 * i)));
  return h;
}

}  // namespace

Exception::Exception(std::string message, SourceLocation where)
    : message_(std::move(message)), location_(locationOf(where)) {}

std::string listIndexText(std::int64_t index) {
  return "Listenindex überschreitet das Maximum (" + std::to_string(index) + ")";
}

}  // namespace zdl
