// The deflate checker: block headers and symbols decoded by table, by zlib's rules.
#include "stream/DeflateChecker.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace zdl {

namespace {

// A table entry, 32 bits: the bits that the entry consumes, code and extra
// bits (bits 0-4), the code's own length (bits 5-9), one flag for its kind
// (bits 10-15) and a value: the base distance (bits 16-31) or the symbol of
// the code-length code, or in the literal/length table the base length or the
// number of a subtable (bits 16-24), the flag kSlow (bit 25) and the step
// (bits 26-31). The step is what the fast loop moves on by for an entry
// without kSlow: a literal's code, or a whole match where the root index bits
// hold a length code, its extra bits and the distance code after them (see
// combineMatches). So most units take one lookup and one well-predicted branch.
enum Kind : std::uint32_t {
  kLiteral = 1u << 10,  // a literal, or a symbol of the code-length code
  kLength = 1u << 11,
  kEnd = 1u << 12,
  kDistance = 1u << 13,
  kLink = 1u << 14,
  kInvalid = 1u << 15,
  kSlow = 1u << 25,  // the step does not apply
};

constexpr std::uint32_t entry(Kind kind, unsigned codeLen, unsigned extra, unsigned value) {
  return (codeLen + extra) | codeLen << 5 | std::uint32_t(kind) | value << 16;
}
constexpr unsigned totalOf(std::uint32_t e) { return e & 0x1f; }
constexpr unsigned codeLenOf(std::uint32_t e) { return (e >> 5) & 0x1f; }
constexpr unsigned valueOf(std::uint32_t e) { return e >> 16; }
constexpr unsigned lengthBaseOf(std::uint32_t e) { return (e >> 16) & 0x1ff; }
constexpr unsigned subtableOf(std::uint32_t e) { return (e >> 16) & 0x1ff; }
constexpr unsigned stepOf(std::uint32_t e) { return e >> 26; }
constexpr unsigned extraOf(std::uint64_t bits, std::uint32_t e) {
  return static_cast<unsigned>(bits >> codeLenOf(e)) & ((1u << (totalOf(e) - codeLenOf(e))) - 1);
}

// 64 bits of the data from p on, first byte lowest.
inline std::uint64_t load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

// 64 bits of the size bytes at b from bit pos on, zeros past their end.
inline std::uint64_t bitsFrom(const std::uint8_t* b, std::size_t size, std::uint64_t pos) {
  const auto at = static_cast<std::size_t>(pos >> 3);
  std::uint64_t v = 0;
  if (at + 8 <= size) {
    v = load64(b + at);
  } else {
    for (std::size_t i = 0; at + i < size; ++i) v |= std::uint64_t(b[at + i]) << (8 * i);
  }
  return v >> (pos & 7);
}

// Root tables of 2^10 (literal/length) and 2^8 (distance) entries; longer
// codes continue in subtables of 2^(longest - root) entries each, one every
// 2^(15 - root) entries after the root.
constexpr unsigned kLitRoot = 10;
constexpr unsigned kDistRoot = 8;
constexpr unsigned kMaxBits = 15;
constexpr std::size_t kLitTableSize = (1u << kLitRoot) + 288 * (1u << (kMaxBits - kLitRoot));
constexpr std::size_t kDistTableSize = (1u << kDistRoot) + 32 * (1u << (kMaxBits - kDistRoot));
// The most bits one unit of block data takes: a length code with its extra
// bits and a distance code with its extra bits. A 64-bit load from the byte
// that holds a unit's first bit always holds all of them.
constexpr unsigned kMaxUnitBits = 15 + 5 + 15 + 13;
static_assert(kMaxUnitBits <= 64 - 7);
// The most bits a unit that the fast loop takes in one step can have: a
// literal's code, or a match whose length code, length extra bits and
// distance code fit in the root index, with the distance's extra bits. Two
// such units always fit in the fast loop's bit buffer, which holds at least
// 56 - 7 bits when it starts at a unit and 56 after a refill.
constexpr unsigned kMaxFastStep = kLitRoot + 13;
static_assert(2 * kMaxFastStep <= 56 - 7);
// Bits from a unit's start on that keep every load of the fast loop's bit
// buffer within the data: it loads 8 bytes from up to 8 bytes further on.
constexpr unsigned kFastSureBits = 8 * 17;
// Bits from a unit's start on that make a 64-bit load from its byte safe.
constexpr unsigned kSureBits = 8 * 9;
// Once this much output exists, no distance can reach back before its start.
constexpr std::uint64_t kWindow = 32768;
// New bytes joined to a cut unit: more than the longest unit (a dynamic block
// header takes at most 14 + 19 * 3 + 316 * 14 bits, under 600 bytes).
constexpr std::size_t kJoin = 1024;

constexpr unsigned short kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,
                                            15, 17, 19, 23, 27, 31, 35, 43,  51,  59,
                                            67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr unsigned char kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                            2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr unsigned short kDistBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,
                                          17,   25,   33,   49,   65,   97,    129,   193,
                                          257,  385,  513,  769,  1025, 1537,  2049,  3073,
                                          4097, 6145, 8193, 12289, 16385, 24577};
constexpr unsigned char kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                          6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code-length code's lengths are stored.
constexpr unsigned char kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                11, 4,  12, 3, 13, 2, 14, 1, 15};

std::uint32_t litEntry(unsigned sym, unsigned len) {
  if (sym < 256) return entry(kLiteral, len, 0, 0) | len << 26;
  if (sym == 256) return entry(kEnd, len, 0, 0) | kSlow;
  // 286 and 287 have codes in fixed blocks, but zlib refuses them.
  if (sym >= 286) return entry(kInvalid, len, 0, 0) | kSlow;
  return entry(kLength, len, kLengthExtra[sym - 257], kLengthBase[sym - 257]) | kSlow;
}

std::uint32_t distEntry(unsigned sym, unsigned len) {
  // 30 and 31 have codes in fixed blocks, but zlib refuses them.
  if (sym >= 30) return entry(kInvalid, len, 0, 0);
  return entry(kDistance, len, kDistExtra[sym], kDistBase[sym]);
}

// The len low bits of code in reverse order (deflate sends codes from their
// first bit on, and the tables are indexed by the bits as they arrive).
unsigned reverseBits(unsigned code, unsigned len) {
  static const auto kReversed = [] {
    std::array<std::uint8_t, 256> r{};
    for (unsigned i = 0; i < 256; ++i)
      for (unsigned b = 0; b < 8; ++b) r[i] = static_cast<std::uint8_t>(r[i] | ((i >> b) & 1) << (7 - b));
    return r;
  }();
  return (unsigned(kReversed[code & 0xff]) << 8 | kReversed[(code >> 8) & 0xff]) >> (16 - len);
}

enum class Code { Literals, Distances, CodeLengths };

// Where the subtable of a link entry starts.
constexpr std::size_t subtableAt(std::uint32_t link, unsigned root) {
  return (std::size_t(1) << root) + (std::size_t(subtableOf(link)) << (kMaxBits - root));
}

// Builds the table of the canonical code with these lengths, as zlib's table
// builder judges it: false for an over-subscribed code and for an incomplete
// one, except a literal/length or distance code that is a single code of
// length one. A distance code with no codes at all gives a table of invalid
// entries, as in zlib (a literal/length code without codes is refused earlier,
// for its missing end-of-block code). The code-length code must be complete;
// one with no codes at all is refused too: its lengths would decode as zeros in
// zlib, and the missing end-of-block code would end it there.
bool buildTable(const std::uint8_t* lens, unsigned n, Code kind, unsigned root,
                std::uint32_t* table, unsigned& subBits) {
  unsigned count[kMaxBits + 1] = {};
  for (unsigned s = 0; s < n; ++s) ++count[lens[s]];
  count[0] = 0;
  unsigned max = kMaxBits;
  while (max > 0 && count[max] == 0) --max;
  subBits = max > root ? max - root : 0;
  int left = 1;
  for (unsigned len = 1; len <= kMaxBits; ++len) {
    left = left * 2 - static_cast<int>(count[len]);
    if (left < 0) return false;
  }
  if (max == 0 && kind == Code::CodeLengths) return false;
  if (left > 0 && max > 1) return false;
  if (left > 0 && kind == Code::CodeLengths) return false;
  const unsigned rootSize = 1u << root;
  if (left > 0) {
    // Root entries that no code reaches are invalid, decided by one bit. A
    // complete code writes every root entry itself.
    std::fill(table, table + rootSize, entry(kInvalid, 1, 0, 0) | kSlow);
    if (max == 0) return true;
  }

  unsigned next[kMaxBits + 1] = {};
  unsigned code = 0;
  for (unsigned len = 1; len <= kMaxBits; ++len) {
    code = (code + count[len - 1]) << 1;
    next[len] = code;
  }
  // The root entries that lead to subtables still hold the last table's
  // entries: clear them, so that each starts a new subtable below.
  if (max > root) {
    unsigned nx[kMaxBits + 1];
    std::copy(next, next + kMaxBits + 1, nx);
    for (unsigned s = 0; s < n; ++s)
      if (lens[s] > root) table[reverseBits(nx[lens[s]]++, lens[s]) & (rootSize - 1)] = kInvalid | kSlow;
  }
  unsigned nextSub = 0;
  for (unsigned s = 0; s < n; ++s) {
    const unsigned len = lens[s];
    if (len == 0) continue;
    const unsigned r = reverseBits(next[len]++, len);
    const std::uint32_t e = kind == Code::Literals    ? litEntry(s, len)
                            : kind == Code::Distances ? distEntry(s, len)
                                                      : entry(kLiteral, len, 0, s);
    if (len <= root) {
      for (unsigned i = r; i < rootSize; i += 1u << len) table[i] = e;
      continue;
    }
    std::uint32_t& link = table[r & (rootSize - 1)];
    if (!(link & kLink)) {
      link = entry(kLink, 0, 0, nextSub++) | kSlow;
    }
    std::uint32_t* sub = table + subtableAt(link, root);
    for (unsigned i = r >> root; i < (1u << subBits); i += 1u << (len - root)) sub[i] = e;
  }
  return true;
}

// Where symbol decoding stands, and what one unit gave.
struct Cursor {
  const std::uint8_t* b;
  std::uint64_t pos;    // bit position in b
  std::uint64_t out;    // output bytes so far
  std::uint64_t limit;  // bits of data in b; nothing past them may be read
};
struct Tables {
  const std::uint32_t* lit;
  const std::uint32_t* dist;
  std::uint32_t litSubMask, distSubMask;
};
enum class Unit { Next, Short, End, Bad };

// Decodes one unit: a literal, a length with its distance, or the
// end-of-block code, keeping the output's size and checking each distance
// against it. With kChecked, first makes sure that every bit a decision rests
// on lies within the data (zeros stand in for the bits past it); without, the
// caller has made sure that a whole unit's bits are there.
template <bool kChecked>
inline Unit decodeUnit(Cursor& c, const Tables& t) {
  // 57 bits or more from pos on; without kChecked, 8 bytes are there to load.
  const std::uint64_t w = kChecked ? bitsFrom(c.b, c.limit >> 3, c.pos)
                                   : load64(c.b + (c.pos >> 3)) >> (c.pos & 7);
  std::uint32_t e = t.lit[w & ((1u << kLitRoot) - 1)];
  if (e & kLink) e = t.lit[subtableAt(e, kLitRoot) + ((w >> kLitRoot) & t.litSubMask)];
  if (kChecked && c.pos + codeLenOf(e) > c.limit) return Unit::Short;
  if (e & kLiteral) {
    c.pos += totalOf(e);
    ++c.out;
    return Unit::Next;
  }
  if (!(e & kLength)) {
    if (!(e & kEnd)) return Unit::Bad;
    c.pos += totalOf(e);
    return Unit::End;
  }
  const unsigned lt = totalOf(e);
  const std::uint64_t wd = w >> lt;
  std::uint32_t d = t.dist[wd & ((1u << kDistRoot) - 1)];
  if (d & kLink) d = t.dist[subtableAt(d, kDistRoot) + ((wd >> kDistRoot) & t.distSubMask)];
  if (kChecked && c.pos + lt + codeLenOf(d) > c.limit) return Unit::Short;
  if (!(d & kDistance)) return Unit::Bad;
  if (kChecked && c.pos + lt + totalOf(d) > c.limit) return Unit::Short;
  if (valueOf(d) + extraOf(wd, d) > c.out) return Unit::Bad;  // before the start of the output
  c.out += lengthBaseOf(e) + extraOf(w, e);
  c.pos += lt + totalOf(d);
  return Unit::Next;
}

// Decodes units as decodeUnit<false> does, once the output fills the window
// (so no distance needs a check and the output's size no longer matters), for
// as long as whole units are surely in; returns Next when the rest is left to
// the checked steps. This is where nearly all the time goes.
Unit fastUnits(Cursor& c, const Tables& t) {
  if (c.limit < kFastSureBits) return Unit::Next;
  const std::uint64_t last = c.limit - kFastSureBits;
  std::uint64_t pos = c.pos;
  while (pos <= last) {
    // A bit buffer from pos on: its first `bits` bits are data, and pos +
    // bits lies on the byte boundary where `in` points, so that a refill
    // puts whole bytes after them; bits past `bits` are data or zero.
    const std::uint8_t* in = c.b + (pos >> 3);
    std::uint64_t buf = load64(in) >> (pos & 7);
    unsigned bits = 56 - static_cast<unsigned>(pos & 7);
    in += 7;
    std::uint32_t e;
    for (;;) {
      e = t.lit[buf & ((1u << kLitRoot) - 1)];
      if (e & kLink) e = t.lit[subtableAt(e, kLitRoot) + ((buf >> kLitRoot) & t.litSubMask)];
      if (e & kSlow) break;
      unsigned step = stepOf(e);
      buf >>= step;
      bits -= step;
      pos += step;
      e = t.lit[buf & ((1u << kLitRoot) - 1)];
      if (e & kLink) e = t.lit[subtableAt(e, kLitRoot) + ((buf >> kLitRoot) & t.litSubMask)];
      if (e & kSlow) break;
      step = stepOf(e);
      buf >>= step;
      bits -= step;
      pos += step;
      if (pos > last) break;
      // Refill to 56 bits or more; the load's address does not wait for the
      // lookups above.
      buf |= load64(in) << bits;
      in += 7 - (bits >> 3);
      bits |= 56;
    }
    if (!(e & kSlow)) break;  // past last: the rest is the checked steps'
    if (!(e & kLength)) {
      c.pos = pos + totalOf(e);
      return e & kEnd ? Unit::End : Unit::Bad;
    }
    // A match that needs its own distance lookup, from a load at its start.
    if (pos > last) break;
    const std::uint64_t w = load64(c.b + (pos >> 3)) >> (pos & 7);
    const std::uint64_t wd = w >> totalOf(e);
    std::uint32_t d = t.dist[wd & ((1u << kDistRoot) - 1)];
    if (!(d & kDistance)) {
      if (d & kLink) d = t.dist[subtableAt(d, kDistRoot) + ((wd >> kDistRoot) & t.distSubMask)];
      if (!(d & kDistance)) {
        c.pos = pos;
        return Unit::Bad;
      }
    }
    pos += totalOf(e) + totalOf(d);
  }
  c.pos = pos;
  return Unit::Next;
}

// Gives the length entries of a literal/length root table whose index bits
// also hold the whole distance code after the length's extra bits (the bits
// past them in the index are not real, so the distance code must end within
// the index) the bits of the whole match as their step.
void combineMatches(std::uint32_t* lit, const std::uint32_t* dist) {
  for (unsigned i = 0; i < (1u << kLitRoot); ++i) {
    const std::uint32_t e = lit[i];
    if (!(e & kLength) || totalOf(e) >= kLitRoot) continue;
    const std::uint32_t d = dist[(i >> totalOf(e)) & ((1u << kDistRoot) - 1)];
    if (!(d & kDistance) || codeLenOf(d) > kLitRoot - totalOf(e)) continue;
    lit[i] = (e & ~std::uint32_t(kSlow)) | (totalOf(e) + totalOf(d)) << 26;
  }
}

struct FixedTables {
  std::uint32_t lit[1u << kLitRoot];
  std::uint32_t dist[1u << kDistRoot];
  unsigned litSub = 0, distSub = 0;

  FixedTables() {
    std::uint8_t lens[288];
    std::fill(lens, lens + 144, 8);
    std::fill(lens + 144, lens + 256, 9);
    std::fill(lens + 256, lens + 280, 7);
    std::fill(lens + 280, lens + 288, 8);
    buildTable(lens, 288, Code::Literals, kLitRoot, lit, litSub);
    std::fill(lens, lens + 32, 5);
    buildTable(lens, 32, Code::Distances, kDistRoot, dist, distSub);
    combineMatches(lit, dist);
  }
};

const FixedTables& fixedTables() {
  static const FixedTables tables;
  return tables;
}

}  // namespace

DeflateChecker::DeflateChecker() : lit_(kLitTableSize), dist_(kDistTableSize) {}

DeflateChecker::Verdict DeflateChecker::feed(const std::uint8_t* data, std::size_t n) {
  if (verdict_ != Verdict::Open || n == 0) return verdict_;
  std::uint64_t start = 0;  // bit position in data of the next unit
  if (!carry_.empty()) {
    // The unit that the last data cut, with enough of the new data for any
    // unit; the rest is judged where it lies.
    const std::size_t old = carry_.size();
    const std::size_t join = std::min(n, kJoin);
    carry_.insert(carry_.end(), data, data + join);
    judge(carry_.data(), carry_.size(), carryBit_);
    if (verdict_ != Verdict::Open) return verdict_;
    if (pos_ < std::uint64_t(old) * 8) {
      // Still in the old bytes: no more data is there (no unit is longer).
      if (join < n) {
        carry_.insert(carry_.end(), data + join, data + n);
        judge(carry_.data(), carry_.size(), pos_);
        if (verdict_ != Verdict::Open) return verdict_;
      }
      carry_.erase(carry_.begin(), carry_.begin() + static_cast<std::ptrdiff_t>(pos_ >> 3));
      carryBit_ = static_cast<unsigned>(pos_ & 7);
      return verdict_;
    }
    start = pos_ - std::uint64_t(old) * 8;
    carry_.clear();
  }
  judge(data, n, start);
  if (verdict_ == Verdict::Open) {
    carry_.assign(data + (pos_ >> 3), data + n);
    carryBit_ = static_cast<unsigned>(pos_ & 7);
  }
  return verdict_;
}

void DeflateChecker::judge(const std::uint8_t* data, std::size_t size, std::uint64_t pos) {
  data_ = data;
  size_ = size;
  pos_ = pos;
  for (bool progressed = true; progressed && verdict_ == Verdict::Open;) {
    switch (state_) {
      case State::BlockHeader:
        progressed = blockHeader();
        break;
      case State::Stored:
        progressed = storedBytes();
        break;
      case State::Codes:
        progressed = symbols();
        break;
      case State::Done:
        verdict_ = Verdict::End;
        break;
    }
  }
  data_ = nullptr;
}

std::uint64_t DeflateChecker::bitsAt(std::uint64_t pos) const {
  return bitsFrom(data_, size_, pos);
}

void DeflateChecker::fault() { verdict_ = Verdict::Fault; }

bool DeflateChecker::blockHeader() {
  const std::uint64_t limit = std::uint64_t(size_) * 8;
  std::uint64_t pos = pos_;
  if (pos + 3 > limit) return false;
  const auto head = static_cast<unsigned>(bitsAt(pos));
  pos += 3;
  const bool final = head & 1;
  switch ((head >> 1) & 3) {
    case 0: {  // stored: LEN and its one's complement NLEN from the next byte boundary
      pos = (pos + 7) & ~std::uint64_t(7);
      if (pos + 32 > limit) return false;
      const auto lens = static_cast<std::uint32_t>(bitsAt(pos));
      const unsigned len = lens & 0xffff, nlen = lens >> 16;
      if (len != (~nlen & 0xffffu)) {
        fault();
        return false;
      }
      pos += 32;
      storedLeft_ = len;
      state_ = State::Stored;
      break;
    }
    case 1: {
      const FixedTables& fixed = fixedTables();
      litTable_ = fixed.lit;
      distTable_ = fixed.dist;
      curLitSub_ = fixed.litSub;
      curDistSub_ = fixed.distSub;
      state_ = State::Codes;
      break;
    }
    case 2: {
      bool shortOfBits = false;
      if (!dynamicHeader(pos, shortOfBits)) {
        if (!shortOfBits) fault();
        return false;
      }
      state_ = State::Codes;
      break;
    }
    default:
      fault();
      return false;
  }
  final_ = final;
  pos_ = pos;
  return true;
}

// Reads a dynamic block's code lengths from pos (just after the block type)
// and builds its tables. False with shortOfBits set when the header runs past
// the data seen so far, false alone for a header zlib refuses.
bool DeflateChecker::dynamicHeader(std::uint64_t& pos, bool& shortOfBits) {
  const std::uint64_t limit = std::uint64_t(size_) * 8;
  std::uint64_t p = pos;
  auto take = [&](unsigned n, unsigned& v) {
    if (p + n > limit) {
      shortOfBits = true;
      return false;
    }
    v = static_cast<unsigned>(bitsAt(p)) & ((1u << n) - 1);
    p += n;
    return true;
  };
  unsigned hlit, hdist, hclen;
  if (!take(5, hlit) || !take(5, hdist) || !take(4, hclen)) return false;
  const unsigned nlen = hlit + 257, ndist = hdist + 1, ncode = hclen + 4;
  if (nlen > 286 || ndist > 30) return false;

  std::uint8_t codeLens[19] = {};
  for (unsigned i = 0; i < ncode; ++i) {
    unsigned v;
    if (!take(3, v)) return false;
    codeLens[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(v);
  }
  std::uint32_t codeTable[1u << 7];
  unsigned codeSub = 0;
  if (!buildTable(codeLens, 19, Code::CodeLengths, 7, codeTable, codeSub)) return false;

  // The lengths of both codes, one list: a repeat may run from one into the other.
  std::uint8_t lens[286 + 30];
  unsigned have = 0;
  while (have < nlen + ndist) {
    const std::uint32_t e = codeTable[bitsAt(p) & 0x7f];
    unsigned sym = valueOf(e), repeat;
    if (!take(codeLenOf(e), repeat)) return false;
    if (sym < 16) {
      lens[have++] = static_cast<std::uint8_t>(sym);
      continue;
    }
    std::uint8_t len = 0;
    if (sym == 16) {
      if (have == 0) return false;  // nothing to repeat
      len = lens[have - 1];
      if (!take(2, repeat)) return false;
      repeat += 3;
    } else if (sym == 17) {
      if (!take(3, repeat)) return false;
      repeat += 3;
    } else {
      if (!take(7, repeat)) return false;
      repeat += 11;
    }
    if (have + repeat > nlen + ndist) return false;
    std::fill(lens + have, lens + have + repeat, len);
    have += repeat;
  }
  if (lens[256] == 0) return false;  // no end-of-block code
  if (!buildTable(lens, nlen, Code::Literals, kLitRoot, lit_.data(), litSubBits_) ||
      !buildTable(lens + nlen, ndist, Code::Distances, kDistRoot, dist_.data(), distSubBits_))
    return false;
  combineMatches(lit_.data(), dist_.data());
  litTable_ = lit_.data();
  distTable_ = dist_.data();
  curLitSub_ = litSubBits_;
  curDistSub_ = distSubBits_;
  pos = p;
  return true;
}

// Skips the bytes of a stored block that the data seen so far holds.
bool DeflateChecker::storedBytes() {
  const std::size_t at = static_cast<std::size_t>(pos_ >> 3);
  const std::size_t skip = std::min<std::size_t>(storedLeft_, size_ - at);
  pos_ += std::uint64_t(skip) * 8;
  out_ += skip;
  storedLeft_ -= static_cast<std::uint32_t>(skip);
  if (storedLeft_ > 0) return false;
  state_ = final_ ? State::Done : State::BlockHeader;
  return true;
}

// Decodes the symbols of a Huffman-coded block up to its end-of-block code,
// or as far as whole symbols reach in the data seen so far. Only the output's
// size is kept, for the check of distances against the start of the output.
bool DeflateChecker::symbols() {
  Cursor c{data_, pos_, out_, std::uint64_t(size_) * 8};
  const Tables t{litTable_, distTable_, (1u << curLitSub_) - 1, (1u << curDistSub_) - 1};
  Unit u = Unit::Next;
  // Where a whole unit's bits are surely in, no step needs to look at the
  // limit; once the window is full, none needs the output's size.
  while (u == Unit::Next && c.limit - c.pos >= kSureBits && c.out < kWindow)
    u = decodeUnit<false>(c, t);
  if (u == Unit::Next && c.out >= kWindow) u = fastUnits(c, t);
  while (u == Unit::Next) u = decodeUnit<true>(c, t);
  pos_ = c.pos;
  out_ = c.out;
  if (u == Unit::Bad) {
    fault();
    return false;
  }
  if (u == Unit::Short) return false;
  state_ = final_ ? State::Done : State::BlockHeader;
  return true;
}

}  // namespace zdl
