// The failure a piece of test code raises, as "<class>: <message>".
#pragma once

#include <functional>
#include <string>

#include "runtime/Exception.h"

namespace zdl::test {

// "<class name>: <message>" of the system's failure that f raises; empty when
// f returns normally. Other exceptions pass through.
inline std::string failureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return std::string(e.className()) + ": " + e.what();
  }
  return "";
}

}  // namespace zdl::test
