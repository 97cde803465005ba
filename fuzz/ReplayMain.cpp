// Replays files through a fuzz target's entry without libFuzzer, then prints
// the process's peak resident memory.
// Usage: fuzz_replay TARGET FILE_OR_DIRECTORY...
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzEntries.h"

namespace {

// Reads the whole file as raw bytes. A path that cannot be opened yields an empty vector rather
// than an error, so the target still runs once, on empty input.
std::vector<std::uint8_t> readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  // Both a target name and at least one path are required; too few arguments or an unknown name
  // prints the usage line and exits with 2.
  const zdl::fuzz::Target* target = argc >= 3 ? zdl::fuzz::findTarget(argv[1]) : nullptr;
  if (target == nullptr) {
    std::fputs("usage: fuzz_replay TARGET FILE_OR_DIRECTORY...\n  targets:", stderr);
    for (const auto& t : zdl::fuzz::targets()) std::fprintf(stderr, " %s", t.name);
    std::fputs("\n", stderr);
    return 2;
  }
  std::vector<std::filesystem::path> files;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p)) {
      // A directory contributes only its own regular files, since directory_iterator does not
      // descend into subdirectories.
      for (const auto& e : std::filesystem::directory_iterator(p))
        if (e.is_regular_file()) files.push_back(e.path());
    } else {
      // Any other argument is kept as given, even when it does not exist.
      files.push_back(p);
    }
  }
  // directory_iterator's order is unspecified, so sorting gives the same replay order on every
  // run.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    const std::vector<std::uint8_t> bytes = readAll(f);
    target->run(bytes.data(), bytes.size());
  }
  rusage usage{};
  // The figure is the peak of the whole process across all replayed files, not a per-file value.
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%s: %zu files, peak resident memory %ld KiB\n", target->name, files.size(),
              usage.ru_maxrss);
  return 0;
}
