// The converter's way out of a failed run.
#pragma once

#include <cstdint>
#include <string_view>

namespace zdl {

// Flushes standard output, writes the failure text to standard error and
// returns the exit status of a failed run, 1.
int reportFailure(std::string_view className, std::string_view module, std::uint32_t location,
                  std::string_view message);

}  // namespace zdl
