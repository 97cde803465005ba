// zdl2tiff: entry of the converter and its top-level failure handler.
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/DriverState.h"
#include "app/ReportFailure.h"
#include "platform/CommandLine.h"
#include "runtime/FailureText.h"
#include "platform/Console.h"
#include "runtime/Exception.h"
#include "startup/Startup.h"

int main(int argc, char** argv) {
  using namespace zdl;
  const std::string module = moduleName(programPath(argc, argv).c_str());
  // Every module's start-up runs once, before any argument is looked at; the
  // exit steps run on both ways out.
  runStartup();
  const int status = [&] {
    try {
      DriverState state;
      runDriver(state, programArguments(argc, argv));
      flushOutput();
      return 0;
    } catch (const Exception& e) {
      return reportFailure(e.className(), module, e.location(), e.what());
    } catch (const std::bad_alloc&) {
      const EOutOfMemory e(kOutOfMemoryText);
      return reportFailure(e.className(), module, e.location(), e.what());
    } catch (const std::exception& e) {
      // Not one of the system's failures: shown under its own class name, with
      // no throw site known.
      return reportFailure(foreignClassName(e), module, 0, e.what());
    } catch (...) {
      return reportFailure("Exception", module, 0, "");
    }
  }();
  runExit();
  return status;
}
