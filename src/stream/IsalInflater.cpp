// The ISA-L engine: its inflater for the deflate data and the Adler-32
// trailer, with the two-byte zlib header checked here and the deflate data
// judged by zlib's rules before ISA-L sees it.
#include <memory>

#include "stream/CheckedInput.h"
#include "stream/Inflater.h"

#ifdef ZDL_HAVE_ISAL

#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>
#include <limits>

namespace zdl {

namespace {

class IsalInflater : public Inflater {
 public:
  explicit IsalInflater(Stream& source)
      : source_(source), input_(source), s_(std::make_unique<inflate_state>()) {
    isal_inflate_init(s_.get());
    // Raw deflate data followed by the Adler-32 trailer, which ISA-L checks.
    s_->crc_flag = ISAL_ZLIB_NO_HDR_VER;
  }

  bool readsSource() const override { return true; }

  Step inflate(const std::uint8_t*&, std::size_t&, std::uint8_t* out, std::size_t cap,
               std::size_t& produced) override {
    produced = 0;
    if (headerHave_ < 2) {
      while (headerHave_ < 2) {
        const std::size_t got =
            source_.read(header_ + headerHave_, static_cast<std::size_t>(2 - headerHave_));
        if (got == 0) return Step::NeedInput;
        headerHave_ += static_cast<int>(got);
      }
      if (!plainHeader()) return fault(Z_DATA_ERROR);
    }
    // ISA-L decodes some blocks that zlib refuses (incomplete codes, for one),
    // and it runs on across block boundaries with no way to stop there, so
    // the blocks are judged first: the deflate data goes through the checker
    // before ISA-L may take it, and any fault of the checker is a fault of
    // this engine (the stream then lets zlib judge the file). Finding block
    // headers takes decoding every symbol, which costs about as much as
    // ISA-L itself; the checker therefore reads and judges the next chunks on
    // its own thread while ISA-L inflates the ones judged. Handing each
    // dynamic block to zlib instead would cost a whole second inflate.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    switch (input_.front(data, size)) {
      case CheckedInput::Front::Refused: return fault(Z_DATA_ERROR);
      case CheckedInput::Front::End:
      case CheckedInput::Front::Ready: break;
    }
    constexpr std::size_t kMax = std::numeric_limits<std::uint32_t>::max() / 2;
    const auto inAvail = static_cast<std::uint32_t>(std::min(size, kMax));
    const auto outAvail = static_cast<std::uint32_t>(std::min(cap, kMax));
    // Called even without input: ISA-L may still hold output.
    s_->next_in = const_cast<std::uint8_t*>(data);
    s_->avail_in = inAvail;
    s_->next_out = out;
    s_->avail_out = outAvail;
    const int rc = isal_inflate(s_.get());
    const std::uint32_t taken = inAvail - s_->avail_in;
    input_.take(taken);
    produced = outAvail - s_->avail_out;
    if (rc != ISAL_DECOMP_OK) return fault(Z_DATA_ERROR);
    if (s_->block_state == ISAL_BLOCK_FINISH) return Step::End;
    if (produced > 0 || taken > 0) return Step::Progress;
    if (size == 0) return Step::NeedInput;
    // A stall with input left: never spin on it.
    return fault(Z_DATA_ERROR);
  }

  int faultCode() const override { return error_; }

 private:
  // The header forms that zlib takes without a word: check value a multiple
  // of 31, method 8, window of at most 32 KiB, no preset dictionary. Anything
  // else counts as a fault here; the stream then lets zlib judge it.
  bool plainHeader() const {
    const unsigned cmf = header_[0], flg = header_[1];
    return (cmf * 256 + flg) % 31 == 0 && (cmf & 0x0f) == Z_DEFLATED && (cmf >> 4) <= 7 &&
           (flg & 0x20) == 0;
  }

  Step fault(int code) {
    error_ = code;
    return Step::Fault;
  }

  Stream& source_;
  // The deflate data after the header, judged before ISA-L takes it.
  CheckedInput input_;
  std::unique_ptr<inflate_state> s_;
  std::uint8_t header_[2] = {};
  int headerHave_ = 0;
  int error_ = Z_OK;
};

}  // namespace

bool isalInflaterBuilt() { return true; }

std::unique_ptr<Inflater> makeIsalInflater(Stream& source) {
  return std::make_unique<IsalInflater>(source);
}

}  // namespace zdl

#else

namespace zdl {

bool isalInflaterBuilt() { return false; }

std::unique_ptr<Inflater> makeIsalInflater(Stream&) { return nullptr; }

}  // namespace zdl

#endif
