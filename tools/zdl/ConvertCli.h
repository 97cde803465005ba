// `zdl convert`: the subcommand's options and its run.
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "batch/Convert.h"

namespace zdl::cli {

class ConvertCli {
 public:
  // Adds the subcommand and its options to app.
  explicit ConvertCli(CLI::App& app);

  // True when the command line chose `convert`.
  bool chosen() const { return command_->parsed(); }

  // Runs the conversion: error lines and the summary (or the progress) on
  // standard error, the JSON summary on standard output. Returns the exit
  // status: 0 when every file converted or was skipped, 1 when any failed,
  // 2 for options that do not go together. Ends the process by the signal
  // after an interruption, once every output is cleaned up.
  int run();

 private:
  CLI::App* command_;
  std::vector<std::string> inputs_;
  batch::ConvertOptions options_;
  std::string format_ = "imagej";
  std::string compress_ = "none";
  std::string progress_ = "auto";
  bool quiet_ = false;
  bool json_ = false;
};

}  // namespace zdl::cli
