// Deflating file stream of the generator.
#include "DeflateFileStream.h"

#include <cerrno>
#include <cstring>

#include "runtime/Exception.h"
#include "platform/File.h"

namespace zdl {

// out_ is a 64 KiB buffer for compressed output that every drain reuses. If deflateInit fails, the
// file is closed here because the destructor does not run for a constructor that throws.
DeflateFileStream::DeflateFileStream(const std::string& path, int level) : out_(1 << 16) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_)
    throw EFCreateError("Datei \"" + fullPath(path) + "\" kann nicht erstellt werden. " +
                        std::strerror(errno));
  if (deflateInit(&z_, level) != Z_OK) {
    std::fclose(file_);
    throw EWriteError(kWriteErrorText);
  }
}

DeflateFileStream::~DeflateFileStream() {
  deflateEnd(&z_);
  if (file_) std::fclose(file_);
}

// Runs deflate into out_ and appends each chunk it produces to the file. The loop repeats while
// the buffer came back completely full, because then deflate may still have output pending.
void DeflateFileStream::drain(int flush) {
  do {
    z_.next_out = out_.data();
    z_.avail_out = static_cast<uInt>(out_.size());
    const int rc = deflate(&z_, flush);
    if (rc == Z_STREAM_ERROR) throw EWriteError(kWriteErrorText);
    const std::size_t n = out_.size() - z_.avail_out;
    if (n && std::fwrite(out_.data(), 1, n, file_) != n) throw EWriteError(kWriteErrorText);
  } while (z_.avail_out == 0);
}

// written_ counts uncompressed bytes, so position and size report the length before compression.
std::size_t DeflateFileStream::write(const void* buffer, std::size_t n) {
  z_.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
  z_.avail_in = static_cast<uInt>(n);
  drain(Z_NO_FLUSH);
  written_ += static_cast<std::int64_t>(n);
  return n;
}

void DeflateFileStream::finish() {
  // A second call does nothing. file_ is set to null so that the destructor does not close the
  // file again.
  if (finished_) return;
  finished_ = true;
  z_.next_in = nullptr;
  z_.avail_in = 0;
  drain(Z_FINISH);
  const int rc = std::fclose(file_);
  file_ = nullptr;
  if (rc != 0) throw EWriteError(kWriteErrorText);
}

// Reading and seeking always throw, because the stream is write-only.
std::size_t DeflateFileStream::read(void*, std::size_t) { throw EReadError(kReadErrorText); }
void DeflateFileStream::seek(std::int64_t) { throw EReadError(kReadErrorText); }

}  // namespace zdl
