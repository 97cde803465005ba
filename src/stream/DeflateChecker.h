// Judges raw deflate data by zlib's rules without producing any output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zdl {

// A streaming pass over the bits of raw deflate data (RFC 1951) that refuses
// everything zlib's inflate refuses there: invalid block types, stored lengths
// that do not match their complement, too many length or distance codes,
// code-length repeats that start the list or run past it, over-subscribed
// codes, incomplete codes (zlib allows only a literal/length or distance code
// that is a single code of length one, and a distance code with no codes at
// all), a missing end-of-block code, literal/length or distance codes that
// the block's code does not assign, and distances reaching back before the
// start of the output. It decodes every block header and every symbol, which
// is the only way to find where the next block starts, but writes nothing.
//
// The fast inflater runs behind it: each byte is fed here before the inflater
// sees it, so a fault is known before any output of the faulty part exists.
// A fault may be reported a little earlier than zlib would notice it (a
// code-length code with no codes at all counts as a fault at once, and a unit
// is judged as soon as its bits are in); the caller then lets zlib judge the
// data, so the verdict that counts is always zlib's own.
class DeflateChecker {
 public:
  enum class Verdict {
    Open,   // nothing refused so far; more data expected
    Fault,  // the data holds something zlib refuses
    End,    // the final block ended; later bytes (the trailer) are not looked at
  };

  DeflateChecker();

  // Takes the next n bytes of the data and judges as far as they reach; a
  // unit (block header, symbol) that is cut by the end of the bytes waits for
  // the next call. Once the verdict is Fault or End, later calls change nothing.
  Verdict feed(const std::uint8_t* data, std::size_t n);
  Verdict verdict() const { return verdict_; }

 private:
  enum class State { BlockHeader, Stored, Codes, Done };

  // Judges the data from bit pos of the size bytes at data on, as far as
  // whole units reach; leaves pos_ at the first unit not judged.
  void judge(const std::uint8_t* data, std::size_t size, std::uint64_t pos);
  // Each returns false when it needs more bits or set a fault.
  bool blockHeader();
  bool dynamicHeader(std::uint64_t& pos, bool& shortOfBits);
  bool storedBytes();
  bool symbols();
  void fault();
  // 64 bits of the data from bit pos on (zeros past its end).
  std::uint64_t bitsAt(std::uint64_t pos) const;

  // The data being judged (the caller's, or the carry) and the bit position
  // of the next unit in it.
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::uint64_t pos_ = 0;
  // The bytes of a unit that the last data cut, from the byte that holds its
  // first bit (bit carryBit_) on; judged with the next data joined to them.
  std::vector<std::uint8_t> carry_;
  unsigned carryBit_ = 0;

  State state_ = State::BlockHeader;
  Verdict verdict_ = Verdict::Open;
  bool final_ = false;
  std::uint32_t storedLeft_ = 0;
  // Bytes of output so far, counted until they fill the 32 KiB window (from
  // then on no distance can reach back before the start).
  std::uint64_t out_ = 0;

  // Decoding tables of the current block (see DeflateChecker.cpp).
  std::vector<std::uint32_t> lit_;
  std::vector<std::uint32_t> dist_;
  unsigned litSubBits_ = 0;
  unsigned distSubBits_ = 0;
  const std::uint32_t* litTable_ = nullptr;
  const std::uint32_t* distTable_ = nullptr;
  unsigned curLitSub_ = 0;
  unsigned curDistSub_ = 0;
};

}  // namespace zdl
