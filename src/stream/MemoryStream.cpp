// Memory stream.
#include "stream/MemoryStream.h"

#include <algorithm>
#include <cstring>

#include "runtime/Exception.h"

namespace zdl {

std::size_t MemoryStream::read(void* buffer, std::size_t n) {
  // After a seek past the end, a read returns 0. readBuffer turns that into EReadError.
  if (pos_ >= data_.size()) return 0;
  const std::size_t k = std::min(n, data_.size() - pos_);
  std::memcpy(buffer, data_.data() + pos_, k);
  pos_ += k;
  return k;
}

std::size_t MemoryStream::write(const void* buffer, std::size_t n) {
  if (n == 0) return 0;
  // Growing with resize zero-fills any gap. For example, with size 4 and position 10, writing 2
  // bytes gives size 12, and bytes 4..9 are 0.
  if (pos_ + n > data_.size()) data_.resize(pos_ + n);
  std::memcpy(data_.data() + pos_, buffer, n);
  pos_ += n;
  return n;
}

void MemoryStream::seek(std::int64_t position) {
  if (position < 0) throw EReadError(kReadErrorText);
  pos_ = static_cast<std::size_t>(position);
}

}  // namespace zdl
