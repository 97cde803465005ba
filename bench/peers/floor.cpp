// The floor of the end-to-end benchmark: the fastest inflate of a file to
// memory (ISA-L where built with it, else zlib) and a plain write of a given
// number of bytes in 1 MiB blocks. Usage: floor INPUT OUTPUT BYTES
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#ifdef ZDL_HAVE_ISAL
#include <isa-l/igzip_lib.h>
#endif

namespace {

std::vector<unsigned char> slurp(const char* path) {
  std::vector<unsigned char> all;
  const int fd = open(path, O_RDONLY);
  if (fd < 0) return all;
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size > 0) {
    all.resize(static_cast<std::size_t>(st.st_size));
    std::size_t at = 0;
    for (ssize_t n; at < all.size() && (n = read(fd, all.data() + at, all.size() - at)) > 0;)
      at += static_cast<std::size_t>(n);
    all.resize(at);
  }
  close(fd);
  return all;
}

// Inflates the whole container through one reused output block; returns the
// number of inflated bytes.
std::size_t inflateAll(std::vector<unsigned char>& in) {
  std::vector<unsigned char> out(1 << 22);
  std::size_t total = 0;
#ifdef ZDL_HAVE_ISAL
  inflate_state s;
  isal_inflate_init(&s);
  s.crc_flag = ISAL_ZLIB;
  s.next_in = in.data();
  s.avail_in = static_cast<std::uint32_t>(in.size());
  while (s.block_state != ISAL_BLOCK_FINISH) {
    s.next_out = out.data();
    s.avail_out = static_cast<std::uint32_t>(out.size());
    if (isal_inflate(&s) != ISAL_DECOMP_OK) return 0;
    total += out.size() - s.avail_out;
    if (s.avail_out == out.size() && s.avail_in == 0) break;
  }
#else
  z_stream z{};
  inflateInit(&z);
  z.next_in = in.data();
  z.avail_in = static_cast<uInt>(in.size());
  for (int rc = Z_OK; rc == Z_OK;) {
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    rc = inflate(&z, Z_NO_FLUSH);
    total += out.size() - z.avail_out;
  }
  inflateEnd(&z);
#endif
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: floor INPUT OUTPUT BYTES\n");
    return 2;
  }
  std::vector<unsigned char> in = slurp(argv[1]);
  if (in.empty() || inflateAll(in) == 0) return 1;
  long long left = std::atoll(argv[3]);
  std::vector<unsigned char> block(1 << 20, 0);
  const int fd = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return 1;
  while (left > 0) {
    const std::size_t n = left < static_cast<long long>(block.size()) ? static_cast<std::size_t>(left) : block.size();
    if (write(fd, block.data(), n) != static_cast<ssize_t>(n)) return 1;
    left -= static_cast<long long>(n);
  }
  close(fd);
  return 0;
}
