// A write-only stream that deflates what it gets into a file (zlib format).
#pragma once

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "stream/Stream.h"

namespace zdl {

class DeflateFileStream : public Stream {
 public:
  // Creates or replaces path (EFCreateError when it cannot).
  DeflateFileStream(const std::string& path, int level);
  ~DeflateFileStream() override;

  std::size_t write(const void* buffer, std::size_t n) override;
  // Ends the zlib stream and closes the file; EWriteError when that fails.
  void finish();

  std::size_t read(void*, std::size_t) override;
  void seek(std::int64_t) override;
  std::int64_t position() const override { return written_; }
  std::int64_t size() const override { return written_; }

 private:
  void drain(int flush);
  std::FILE* file_ = nullptr;
  z_stream z_{};
  std::vector<unsigned char> out_;
  std::int64_t written_ = 0;
  bool finished_ = false;
};

}  // namespace zdl
