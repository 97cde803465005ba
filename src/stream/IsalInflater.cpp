// The ISA-L engine: its inflater for the deflate data and the Adler-32
// trailer, with the two-byte zlib header checked here and the deflate data
// judged by zlib's rules before ISA-L sees it.
#include <memory>

#include "stream/DeflateChecker.h"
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
  IsalInflater() : s_(std::make_unique<inflate_state>()) {
    isal_inflate_init(s_.get());
    // Raw deflate data followed by the Adler-32 trailer, which ISA-L checks.
    s_->crc_flag = ISAL_ZLIB_NO_HDR_VER;
  }

  Step inflate(const std::uint8_t*& in, std::size_t& inLeft, std::uint8_t* out, std::size_t cap,
               std::size_t& produced) override {
    produced = 0;
    if (headerHave_ < 2) {
      while (headerHave_ < 2 && inLeft > 0) {
        header_[headerHave_++] = *in++;
        --inLeft;
      }
      if (headerHave_ < 2) return Step::NeedInput;
      if (!plainHeader()) return fault(Z_DATA_ERROR);
    }
    // ISA-L decodes some blocks that zlib refuses (incomplete codes, for one),
    // and it runs on across block boundaries with no way to stop there, so
    // the blocks are judged here first: every byte goes through the checker
    // before ISA-L may take it, and any fault of the checker is a fault of
    // this engine (the stream then lets zlib judge the file). Finding block
    // headers takes decoding every symbol; a pass that only decodes costs
    // about a third more instructions than ISA-L alone, where handing each
    // dynamic block to zlib would cost a whole second inflate.
    if (checker_.verdict() == DeflateChecker::Verdict::Open && checked_ - taken_ < inLeft) {
      const std::size_t ahead = static_cast<std::size_t>(checked_ - taken_);
      checker_.feed(in + ahead, inLeft - ahead);
      checked_ = taken_ + inLeft;
    }
    if (checker_.verdict() == DeflateChecker::Verdict::Fault) return fault(Z_DATA_ERROR);
    constexpr std::size_t kMax = std::numeric_limits<std::uint32_t>::max() / 2;
    const auto inAvail = static_cast<std::uint32_t>(std::min(inLeft, kMax));
    const auto outAvail = static_cast<std::uint32_t>(std::min(cap, kMax));
    s_->next_in = const_cast<std::uint8_t*>(in);
    s_->avail_in = inAvail;
    s_->next_out = out;
    s_->avail_out = outAvail;
    const int rc = isal_inflate(s_.get());
    const std::uint32_t taken = inAvail - s_->avail_in;
    in += taken;
    inLeft -= taken;
    taken_ += taken;
    produced = outAvail - s_->avail_out;
    if (rc != ISAL_DECOMP_OK) return fault(Z_DATA_ERROR);
    if (s_->block_state == ISAL_BLOCK_FINISH) return Step::End;
    if (produced > 0 || taken > 0) return Step::Progress;
    if (s_->avail_in == 0) return Step::NeedInput;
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

  std::unique_ptr<inflate_state> s_;
  DeflateChecker checker_;
  // Bytes of deflate data (after the header) that ISA-L took and that the
  // checker took; the checker is never behind.
  std::uint64_t taken_ = 0;
  std::uint64_t checked_ = 0;
  std::uint8_t header_[2] = {};
  int headerHave_ = 0;
  int error_ = Z_OK;
};

}  // namespace

bool isalInflaterBuilt() { return true; }

std::unique_ptr<Inflater> makeIsalInflater() { return std::make_unique<IsalInflater>(); }

}  // namespace zdl

#else

namespace zdl {

bool isalInflaterBuilt() { return false; }

std::unique_ptr<Inflater> makeIsalInflater() { return nullptr; }

}  // namespace zdl

#endif
