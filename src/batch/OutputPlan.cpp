// Output names, collisions and --update.
#include "batch/OutputPlan.h"

#include <unordered_map>

#include "platform/FileSystem.h"
#include "runtime/Path.h"

namespace zdl::batch {

namespace {

// The one error class for both kinds of collision: an output that is an input, and an output
// shared with an earlier file.
constexpr const char* kCollisionClass = "EOutputCollision";

}  // namespace

std::string tiffName(const std::string& inputPath) {
  const std::string name = namePart(inputPath);
  const std::size_t dot = name.find_last_of('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + ".tif";
}

std::string outputPath(const FoundInput& input, const std::string& outDir) {
  if (outDir.empty()) return directoryPart(input.path) + tiffName(input.path);
  std::string dir = outDir;
  // A separator is added only when outDir does not already end in '/' or the platform's separator,
  // so "out" and "out/" give the same path; outDir is not empty here, so back() is valid.
  if (dir.back() != '/' && dir.back() != pathSeparator()) dir += pathSeparator();
  return dir + input.relativeDir + tiffName(input.path);
}

std::vector<PlannedFile> planOutputs(const std::vector<FoundInput>& found,
                                     const std::string& outDir, bool update) {
  // Every usable input is indexed before planning starts, so an output is caught even when it
  // names an input listed later; inputs that already failed are left out and cannot cause a
  // collision.
  std::unordered_map<std::string, std::size_t> inputs;  // identity -> index in found
  for (std::size_t i = 0; i < found.size(); ++i)
    if (found[i].errorClass.empty()) inputs.emplace(entryIdentity(found[i].path), i);

  std::vector<PlannedFile> plan;
  std::unordered_map<std::string, std::size_t> outputs;  // identity -> index in plan
  for (const FoundInput& f : found) {
    PlannedFile p;
    p.input = f.path;
    p.errorClass = f.errorClass;
    p.errorMessage = f.errorMessage;
    if (p.errorClass.empty()) {
      p.output = outputPath(f, outDir);
      const std::string key = entryIdentity(p.output);
      // The input check comes first, so an output that is both an input and a repeated output is
      // reported as the input collision.
      if (const auto in = inputs.find(key); in != inputs.end()) {
        p.errorClass = kCollisionClass;
        p.errorMessage = "output " + p.output + " is the input " + found[in->second].path +
                         "; it is not overwritten";
      } else if (const auto out = outputs.find(key); out != outputs.end()) {
        p.errorClass = kCollisionClass;
        p.errorMessage = "output " + p.output + " is also the output of " +
                         plan[out->second].input + "; it is not overwritten";
      } else {
        // Only outputs that pass both checks claim their name, so a later duplicate is reported
        // against the first file that owns that output.
        outputs.emplace(key, plan.size());
        if (update) {
          const auto inTime = modifiedTime(p.input);
          const auto outTime = modifiedTime(p.output);
          // The output is skipped only when both times are known, the output is strictly newer and
          // it is a regular file; equal times mean the file is converted again.
          p.skip = inTime && outTime && *outTime > *inTime &&
                   entryKind(p.output) == EntryKind::File;
        }
      }
    }
    plan.push_back(std::move(p));
  }
  return plan;
}

}  // namespace zdl::batch
