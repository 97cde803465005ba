// An output file that appears under its name only when it is complete: the
// bytes go to a temporary file in the same directory, which is flushed to
// the disk and renamed over the final name by commit(). Whatever ends the
// object before commit (a failure, an interruption) removes the temporary
// file, so neither a partial output nor a temporary file stays behind, and an
// existing file of the final name is never touched.
#pragma once

#include <cstdint>
#include <string>

#include "platform/OutputFile.h"
#include "stream/Stream.h"

namespace zdl::batch {

class AtomicOutput : public Stream {
 public:
  // Creates the directories up to finalPath's and the temporary file
  // ".<name>.<process>-<n>.tmp" beside it. EFCreateError
  // "Datei "<full final path>" kann nicht erstellt werden. <reason>" when
  // either cannot be created.
  explicit AtomicOutput(const std::string& finalPath);
  // Removes the temporary file unless committed.
  ~AtomicOutput() override;
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;

  // Not readable: raises EReadError.
  std::size_t read(void* buffer, std::size_t n) override;
  // Every few MiB the bytes written so far are handed to the disk in the
  // background, so that commit's flush does not meet them all at once.
  std::size_t write(const void* buffer, std::size_t n) override;
  // EWriteError "Stream-Schreibfehler" when the system refuses.
  void seek(std::int64_t position) override;
  std::int64_t position() const override { return pos_; }
  std::int64_t size() const override { return size_; }

  // Flushes the file to the disk and closes it, leaving it under its
  // temporary name, so that many outputs can wait for one commit together
  // without holding a file open each. EWriteError "Stream-Schreibfehler" when
  // flushing or closing fails. Nothing more can be written afterwards.
  void finish();

  // Flushes the file to the disk, closes it (unless finish did) and renames
  // it over the final name. EWriteError "Stream-Schreibfehler" when flushing or closing fails,
  // EFCreateError (with the final path and the system's reason) when the
  // rename fails; the temporary file is removed then.
  void commit();

  const std::string& temporaryPath() const { return temp_; }
  const std::string& finalPath() const { return final_; }
  // The system's text for the last failed write.
  const std::string& errorText() const { return file_.errorText(); }

 private:
  std::string final_;
  std::string temp_;
  OutputFile file_;
  std::int64_t pos_ = 0;
  std::int64_t size_ = 0;
  std::int64_t handedToDisk_ = 0;  // bytes below this were passed to startWriteback
  bool finished_ = false;
  bool committed_ = false;
};

}  // namespace zdl::batch
