// PNG files decoded by libspng, the independent reader of the tests, into
// 8-bit RGB. Only where the build found libspng (ZDL_HAVE_SPNG).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef ZDL_HAVE_SPNG
#include <spng.h>
#endif

namespace zdl::test {

struct DecodedPng {
  bool ok = false;
  std::string error;
  std::uint32_t width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  std::vector<std::uint8_t> rgb;  // width x height x 3

  const std::uint8_t* at(std::uint32_t x, std::uint32_t y) const {
    return rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
  }
};

// True when the tests can decode PNG files; otherwise the test is skipped,
// or fails under CI (CI=true), where every reader must be installed.
inline bool havePngReader() {
#ifdef ZDL_HAVE_SPNG
  return true;
#else
  const char* ci = std::getenv("CI");
  if (ci && std::string(ci) == "true") ADD_FAILURE() << "libspng is missing (make test installs it)";
  return false;
#endif
}

inline DecodedPng decodePng(const std::vector<std::uint8_t>& bytes) {
  DecodedPng d;
#ifdef ZDL_HAVE_SPNG
  spng_ctx* ctx = spng_ctx_new(0);
  auto fail = [&](int rc) {
    d.error = spng_strerror(rc);
    spng_ctx_free(ctx);
    return d;
  };
  // Checksums are verified (the library's default for critical chunks).
  if (int rc = spng_set_png_buffer(ctx, bytes.data(), bytes.size())) return fail(rc);
  spng_ihdr ihdr{};
  if (int rc = spng_get_ihdr(ctx, &ihdr)) return fail(rc);
  d.width = ihdr.width;
  d.height = ihdr.height;
  d.bitDepth = ihdr.bit_depth;
  d.colorType = ihdr.color_type;
  std::size_t size = 0;
  if (int rc = spng_decoded_image_size(ctx, SPNG_FMT_RGB8, &size)) return fail(rc);
  d.rgb.resize(size);
  if (int rc = spng_decode_image(ctx, d.rgb.data(), size, SPNG_FMT_RGB8, 0)) return fail(rc);
  spng_ctx_free(ctx);
  d.ok = true;
#else
  (void)bytes;
  d.error = "libspng not built in";
#endif
  return d;
}

}  // namespace zdl::test
