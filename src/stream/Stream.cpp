// Exact reads and writes on top of the stream interface.
#include "stream/Stream.h"

#include "runtime/Exception.h"

namespace zdl {

void Stream::readBuffer(void* buffer, std::size_t n) {
  if (n != 0 && read(buffer, n) != n) throw EReadError(kReadErrorText);
}

void Stream::writeBuffer(const void* buffer, std::size_t n) {
  if (n != 0 && write(buffer, n) != n) throw EWriteError(kWriteErrorText);
}

}  // namespace zdl
