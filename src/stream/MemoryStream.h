// A stream over a growable block of memory.
#pragma once

#include <cstdint>
#include <vector>

#include "stream/Stream.h"

namespace zdl {

class MemoryStream : public Stream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<std::uint8_t> bytes) : data_(std::move(bytes)) {}

  std::size_t read(void* buffer, std::size_t n) override;
  std::size_t write(const void* buffer, std::size_t n) override;
  // Positions past the end are allowed; a write there fills the gap with 0.
  void seek(std::int64_t position) override;
  std::int64_t position() const override { return static_cast<std::int64_t>(pos_); }
  std::int64_t size() const override { return static_cast<std::int64_t>(data_.size()); }

  const std::vector<std::uint8_t>& bytes() const { return data_; }
  std::vector<std::uint8_t>& bytes() { return data_; }

 private:
  std::vector<std::uint8_t> data_;
  std::size_t pos_ = 0;
};

}  // namespace zdl
