// `zdl maps`: the subcommand's options and its run.
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "batch/MapOutputs.h"

namespace zdl::cli {

class MapsCli {
 public:
  // Adds the subcommand and its options to app.
  explicit MapsCli(CLI::App& app);

  // True when the command line chose `maps`.
  bool chosen() const { return command_->parsed(); }

  // Computes and writes the maps; prints the files written, one per line.
  // Returns the exit status: 0 on success, 1 when the file, the system or an
  // output fails, 2 for a mistake in the options; failures as one line
  // "zdl: ..." on standard error. After an interruption it ends the process
  // by the signal, once the temporary files are removed.
  int run();

 private:
  CLI::App* command_;
  std::string file_;
  batch::MapOutputOptions options_;
  std::string params_;
  std::string records_;
  std::vector<std::string> aoiTexts_;
  std::string gridText_;
  double etrFactor_ = 0.0;
  int ref_ = 0;
  double maskThreshold_ = 0.0;
  std::string colormap_ = "fluor";
  std::vector<std::string> rangeTexts_;
  CLI::Option* etrOption_ = nullptr;
  CLI::Option* refOption_ = nullptr;
  CLI::Option* maskOption_ = nullptr;
};

}  // namespace zdl::cli
