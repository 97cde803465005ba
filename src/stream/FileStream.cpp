// File stream with a write-behind buffer.
#include "stream/FileStream.h"

#include <algorithm>
#include <cstring>

namespace zdl {

// Only the device position is known to the file here; filePos_ and pos_ both start at zero, so the
// stream assumes the file opens at offset 0.
FileStream::FileStream(const std::string& path, File::Mode mode) : file_(path, mode) {
  pending_.reserve(kBufferSize);
}

FileStream::~FileStream() {
  try {
    flush();
  } catch (...) {
  }
}

// Writes the buffered bytes at filePos_ and moves filePos_ by what the device took, then returns
// and clears the short-write flag, so each short write is reported once, by this flush or by the
// read or write that calls it.
bool FileStream::flush() {
  if (!pending_.empty()) {
    const std::size_t n = file_.write(pending_.data(), pending_.size());
    filePos_ += static_cast<std::int64_t>(n);
    if (n != pending_.size()) failed_ = true;
    pending_.clear();
  }
  const bool ok = !failed_;
  failed_ = false;
  return ok;
}

std::size_t FileStream::read(void* buffer, std::size_t n) {
  if (!flush()) return 0;
  // After the flush the device stands at filePos_; it is moved only when seek() set another
  // logical position.
  if (filePos_ != pos_) {
    file_.seek(pos_);
    filePos_ = pos_;
  }
  const std::size_t k = file_.read(buffer, n);
  pos_ += static_cast<std::int64_t>(k);
  filePos_ = pos_;
  return k;
}

std::size_t FileStream::write(const void* buffer, std::size_t n) {
  // Buffered bytes must lie contiguously from filePos_; if the logical position is not just after
  // them, they are flushed and the device is moved, so a write after a seek never joins the old
  // run.
  if (filePos_ + static_cast<std::int64_t>(pending_.size()) != pos_) {
    if (!flush()) return 0;
    file_.seek(pos_);
    filePos_ = pos_;
  }
  if (pending_.size() + n > kBufferSize) {
    if (!flush()) return 0;
    // A write at least as large as the buffer bypasses it after the flush; pos_ then follows what
    // the device took, so a short write shows at once.
    if (n >= kBufferSize) {
      const std::size_t k = file_.write(buffer, n);
      filePos_ += static_cast<std::int64_t>(k);
      pos_ = filePos_;
      return k;
    }
  }
  const auto* p = static_cast<const std::uint8_t*>(buffer);
  pending_.insert(pending_.end(), p, p + n);
  pos_ += static_cast<std::int64_t>(n);
  return n;
}

// Only records the position; the device moves at the next read or write that needs it.
void FileStream::seek(std::int64_t position) { pos_ = position; }

std::int64_t FileStream::size() const {
  // Buffered bytes may reach past the file's current end, so the larger of the two counts.
  return std::max(file_.size(), filePos_ + static_cast<std::int64_t>(pending_.size()));
}

}  // namespace zdl
