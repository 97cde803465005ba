// The decimal separator of the process's number format on POSIX: the locale
// the environment names for numbers, "." in the C locale.
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <cstdlib>
#include <optional>
#include <string>

#include "support/TestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZDL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZDL_TEST_ASAN 1
#endif
#endif
#ifdef ZDL_TEST_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace zdl {
namespace {

// Sets (or, with nullptr, removes) an environment variable for one scope.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Compiles the German locale, whose decimal separator is a comma, into dir
// with localedef (its sources come with Debian's "locales" package). False
// when that cannot be done.
bool compileGermanLocale(const test::TempDir& dir) {
  const test::RunResult r = test::runProgram(
      "/bin/sh", {"-c", "localedef -i de_DE -f UTF-8 \"$0\"/de_DE.UTF-8", dir.path()});
  return r.status == 0;
}

// decimalSeparator with LOCPATH set: glibc's newlocale keeps the search path
// it builds from LOCPATH (which only this test sets), so the leak check is
// paused for the call.
char16_t separatorUnderLocpath() {
#ifdef ZDL_TEST_ASAN
  __lsan::ScopedDisabler leaksOfTheCLibrary;
#endif
  return decimalSeparator();
}

struct SeparatorCase {
  const char* name;
  const char* lcAll;
  const char* lcNumeric;
  const char* lang;
  char16_t separator;
};

TEST(NumberFormat, DecimalSeparatorFollowsTheEnvironmentsNumericLocale) {
  test::TempDir dir;
  if (!compileGermanLocale(dir)) {
    if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")
      FAIL() << "localedef could not build de_DE (Debian package \"locales\")";
    GTEST_SKIP() << "localedef could not build de_DE (Debian package \"locales\")";
  }
  const EnvVar locpath("LOCPATH", dir.path().c_str());
  const SeparatorCase cases[] = {
      {"nothing set", nullptr, nullptr, nullptr, u'.'},
      {"C locale", "C", nullptr, nullptr, u'.'},
      {"LANG German", nullptr, nullptr, "de_DE.UTF-8", u','},
      {"LC_NUMERIC German", nullptr, "de_DE.UTF-8", "C", u','},
      {"LC_NUMERIC C over LANG German", nullptr, "C", "de_DE.UTF-8", u'.'},
      {"LC_ALL C over LC_NUMERIC German", "C", "de_DE.UTF-8", nullptr, u'.'},
      {"LC_ALL German", "de_DE.UTF-8", "C", "C", u','},
      {"a locale that is not installed", "xx_XX.UTF-8", nullptr, nullptr, u'.'},
  };
  for (const SeparatorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const EnvVar all("LC_ALL", c.lcAll);
    const EnvVar numeric("LC_NUMERIC", c.lcNumeric);
    const EnvVar lang("LANG", c.lang);
    EXPECT_EQ(separatorUnderLocpath(), c.separator);
  }
}

}  // namespace
}  // namespace zdl
#endif
