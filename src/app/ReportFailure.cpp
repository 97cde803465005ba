// The converter's way out of a failed run.
#include "app/ReportFailure.h"

#include "platform/Console.h"
#include "runtime/FailureText.h"

namespace zdl {

int reportFailure(std::string_view className, std::string_view module, std::uint32_t location,
                  std::string_view message) {
  flushOutput();
  writeError(failureText(className, module, location, message));
  return 1;
}

}  // namespace zdl
