// zdlgen: writes measurement files for tests, examples and benchmarks.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>
#include <string>

#include "MeasurementWriter.h"
#include "runtime/Exception.h"

namespace {

// The usage text goes to standard error.
void usage() {
  std::fputs(
      "usage: zdlgen OUTPUT [options]\n"
      "  OUTPUT ending in .xzdl gets 16-bit frames, any other name 8-bit frames\n"
      "  --version V        version string: 2.52, 2.53 or 2.56 (default 2.56)\n"
      "  --records N        number of pulse records (default 3)\n"
      "  --par P1,P2,...    PAR of the records, cycled (default 100, 200, ...)\n"
      "  --date D           header date, e.g. 12.12.26 or 12DEC2026 (default 12.12.26)\n"
      "  --time T           header time hh:mm:ss; record i is i minutes later\n"
      "  --comment TEXT     header comment\n"
      "  --settings TEXT    header settings, e.g. \", ff1.250, fmf0.800\"\n"
      "  --typ N            record type ordinal 0..7 (default 1)\n"
      "  --seed N           seed of the synthetic leaf scene (default 1)\n"
      "  --level N          zlib level 0..9 (default 6)\n"
      "  --fmcorr X         Fm' correction stored in every slot of newer records\n"
      "  --uniform FO,FM,IR,RED,F,FMP  uniform frames with these values\n",
      stderr);
}

// Parses comma-separated decimal integers: "100,200" gives {100, 200}. An empty item or anything
// other than a comma after a number throws with the whole text, and a single trailing comma ends
// the list.
std::vector<int> intList(const char* text) {
  std::vector<int> out;
  for (const char* p = text; *p;) {
    char* end;
    out.push_back(static_cast<int>(std::strtol(p, &end, 10)));
    if (end == p) throw std::invalid_argument(text);
    p = *end == ',' ? end + 1 : end;
    if (*end && *end != ',') throw std::invalid_argument(text);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  zdl::GeneratorOptions o;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      // Takes the next argument as the option's value and throws when the option is the last
      // argument.
      auto value = [&]() -> const char* {
        if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
        return argv[++i];
      };
      // The stoi, stoul and stod failures are std::exceptions, so a bad number ends in the handler
      // below with status 2.
      if (a == "--version") o.version = value();
      else if (a == "--records") o.records = std::stoi(value());
      else if (a == "--par") o.par = intList(value());
      else if (a == "--date") o.date = value();
      else if (a == "--time") o.time = value();
      else if (a == "--comment") o.comment = value();
      else if (a == "--settings") o.settings = value();
      else if (a == "--typ") o.typ = std::stoi(value());
      else if (a == "--seed") o.seed = static_cast<std::uint32_t>(std::stoul(value()));
      else if (a == "--level") o.level = std::stoi(value());
      else if (a == "--fmcorr") o.fmCorr = std::stod(value());
      else if (a == "--uniform") {
        const auto v = intList(value());
        if (v.size() != 6) throw std::invalid_argument("--uniform needs six values");
        o.uniform = true;
        o.uFo = static_cast<std::uint16_t>(v[0]);
        o.uFm = static_cast<std::uint16_t>(v[1]);
        o.uIR = static_cast<std::uint16_t>(v[2]);
        o.uRed = static_cast<std::uint16_t>(v[3]);
        o.uF = static_cast<std::uint16_t>(v[4]);
        o.uFmp = static_cast<std::uint16_t>(v[5]);
      } else if (a == "--help" || a == "-h") {
        // --help exits at once with 0, even when other options came before it.
        usage();
        return 0;
      } else if (!a.empty() && a[0] == '-') {
        throw std::invalid_argument("unknown option " + a);
      } else if (o.output.empty()) {
        o.output = a;
      } else {
        throw std::invalid_argument("more than one output name");
      }
    }
    // Checked after all arguments are read: an output name is required, the record count may not
    // be negative, and level and typ must lie in 0..9 and 0..7. Usage is printed and the status is
    // 2.
    if (o.output.empty() || o.records < 0 || o.level < 0 || o.level > 9 || o.typ < 0 || o.typ > 7) {
      usage();
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zdlgen: %s\n", e.what());
    usage();
    return 2;
  }
  try {
    zdl::writeMeasurement(o);
  } catch (const zdl::Exception& e) {
    // Errors raised while writing the file exit with status 1, naming the exception's class.
    std::fprintf(stderr, "zdlgen: %s: %s\n", e.className(), e.what());
    return 1;
  }
  return 0;
}
