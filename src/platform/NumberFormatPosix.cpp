// The process's number format on POSIX: the environment's numeric locale.
#include "platform/NumberFormat.h"

#include <langinfo.h>
#include <locale.h>

#include "runtime/UString.h"

namespace zdl {

char16_t decimalSeparator() {
  // A locale object of its own, so the process's global locale is not touched.
  const locale_t numeric = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (numeric == static_cast<locale_t>(0)) return u'.';
  const UString radix = fromUtf8(::nl_langinfo_l(RADIXCHAR, numeric));
  ::freelocale(numeric);
  return radix.empty() ? u'.' : radix[0];
}

}  // namespace zdl
