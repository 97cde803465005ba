// Hand-built deflate streams for the inflater tests: a bit writer, blocks
// made from explicit code lengths and symbols, and one case for each way in
// which zlib refuses a stream, with the few look-alikes that it accepts.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zdl::test {

using Bytes = std::vector<std::uint8_t>;

// A symbol as written: its number and the extra bits after it.
struct Sym {
  int code;
  std::uint32_t extra = 0;
  unsigned extraBits = 0;
};

// One unit of block data: a literal, the end-of-block code, a length with its
// distance, or plain bits (for codes that no table assigns).
struct Item {
  Sym litlen;
  Sym dist{-1};
  std::uint32_t rawBits = 0;
  unsigned rawCount = 0;  // > 0: write rawBits alone, nothing else
};

inline Item lit(int byte) { return {{byte}}; }
inline Item endOfBlock() { return {{256}}; }
inline Item rawBits(std::uint32_t bits, unsigned count) { return {{-1}, {-1}, bits, count}; }
inline Item rawMatch(Sym lengthSym, Sym distSym) { return {lengthSym, distSym}; }
// A length code without the distance after it.
inline Item lengthOnly(int code) { return {{code}}; }

inline Item match(int length, int distance) {
  static const int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static const int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  static const int kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  static const int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3,  3,  4,  4,  5,  5,  6,
                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
  int l = 28;
  while (kLengthBase[l] > length) --l;
  int d = 29;
  while (kDistBase[d] > distance) --d;
  return {{257 + l, static_cast<std::uint32_t>(length - kLengthBase[l]),
           static_cast<unsigned>(kLengthExtra[l])},
          {d, static_cast<std::uint32_t>(distance - kDistBase[d]),
           static_cast<unsigned>(kDistExtra[d])}};
}

// Code lengths of n symbols, all 0 but the ones given.
inline std::vector<int> lengths(int n, const std::map<int, int>& set) {
  std::vector<int> v(static_cast<std::size_t>(n), 0);
  for (const auto& [sym, len] : set) v[static_cast<std::size_t>(sym)] = len;
  return v;
}

struct Block {
  int type = 2;  // 0 stored, 1 fixed, 2 dynamic, 3 reserved
  bool final = true;
  // Dynamic: the code lengths, HLIT + 257 and HDIST + 1 of them as given.
  std::vector<int> lit, dist;
  // Dynamic: the code-length code's lengths by symbol; empty for a complete
  // default (symbols 0-12 four bits, 13-18 five bits).
  std::vector<int> codeLengthCode;
  // Dynamic: the code-length symbols as written; empty for each length
  // written as itself.
  std::vector<Sym> codeLengthSymbols;
  // Dynamic: stop after the code-length code's lengths.
  bool stopAfterCodeLengthCode = false;
  std::vector<Item> items;  // fixed and dynamic blocks
  Bytes stored;             // stored blocks
  std::uint16_t nlenFlip = 0;
  // Zero bytes after a block that cannot go on (in a refused case), so that
  // an inflater that refuses nothing earlier has bits to go on with. Other
  // refused blocks are written whole, with the output an inflater would give
  // that does not refuse them and its Adler-32: only the refusal itself can
  // then tell the backends apart.
  int zeroBytesAfter = 0;
};

// Writes blocks bit by bit and keeps the output they decode to.
class DeflateWriter {
 public:
  void bits(std::uint32_t value, unsigned n) {
    for (unsigned i = 0; i < n; ++i) bit((value >> i) & 1);
  }
  // A Huffman code goes out from its first (highest) bit on.
  void code(std::uint32_t c, unsigned len) {
    for (unsigned i = len; i-- > 0;) bit((c >> i) & 1);
  }
  void align() {
    while (count_ % 8) bit(0);
  }
  void raw(const Bytes& b) {
    align();
    out_.insert(out_.end(), b.begin(), b.end());
    count_ += 8 * b.size();
  }

  void block(const Block& b, bool pad) {
    bits(b.final, 1);
    bits(static_cast<std::uint32_t>(b.type), 2);
    if (b.type == 0) {
      align();
      const auto len = static_cast<std::uint16_t>(b.stored.size());
      bits(len, 16);
      bits(static_cast<std::uint16_t>(~len ^ b.nlenFlip), 16);
      for (std::uint8_t c : b.stored) bits(c, 8);
      data.insert(data.end(), b.stored.begin(), b.stored.end());
    } else if (b.type == 1) {
      std::vector<int> fl(288), fd(32, 5);
      for (int s = 0; s < 288; ++s) fl[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
      items(b.items, fl, fd);
    } else if (b.type == 2) {
      dynamicHeader(b);
      if (!b.stopAfterCodeLengthCode) items(b.items, b.lit, b.dist);
    }
    if (pad)
      for (int i = 0; i < b.zeroBytesAfter; ++i) bits(0, 8);
  }

  const Bytes& bytes() const { return out_; }
  Bytes data;  // the output, as far as it is defined

 private:
  static std::vector<std::uint32_t> canonical(const std::vector<int>& lens) {
    int count[16] = {};
    for (int l : lens)
      if (l > 0) ++count[l];
    std::uint32_t next[16] = {};
    std::uint32_t c = 0;
    for (int b = 1; b < 16; ++b) {
      c = (c + static_cast<std::uint32_t>(count[b - 1])) << 1;
      next[b] = c;
    }
    std::vector<std::uint32_t> codes(lens.size());
    for (std::size_t s = 0; s < lens.size(); ++s)
      if (lens[s] > 0) codes[s] = next[lens[s]]++;
    return codes;
  }

  void symbol(const Sym& s, const std::vector<int>& lens, const std::vector<std::uint32_t>& codes) {
    const auto i = static_cast<std::size_t>(s.code);
    // A symbol the code leaves out goes out as one 0 bit (the case decides
    // what that means).
    if (i < lens.size() && lens[i] > 0)
      code(codes[i], static_cast<unsigned>(lens[i]));
    else
      bits(0, 1);
    bits(s.extra, s.extraBits);
  }

  void items(const std::vector<Item>& list, const std::vector<int>& litLens,
             const std::vector<int>& distLens) {
    const auto litCodes = canonical(litLens), distCodes = canonical(distLens);
    for (const Item& it : list) {
      if (it.rawCount > 0) {
        bits(it.rawBits, it.rawCount);
        continue;
      }
      symbol(it.litlen, litLens, litCodes);
      if (it.litlen.code < 256) data.push_back(static_cast<std::uint8_t>(it.litlen.code));
      if (it.dist.code < 0) continue;
      symbol(it.dist, distLens, distCodes);
      static const int kDistBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,
                                        17,   25,   33,   49,   65,   97,    129,   193,
                                        257,  385,  513,  769,  1025, 1537,  2049,  3073,
                                        4097, 6145, 8193, 12289, 16385, 24577};
      static const int kLengthBase[29] = {3,  4,  5,  6,  7,  8,   9,   10,  11,  13,
                                          15, 17, 19, 23, 27, 31,  35,  43,  51,  59,
                                          67, 83, 99, 115, 131, 163, 195, 227, 258};
      if (it.dist.code >= 30 || it.litlen.code < 257 || it.litlen.code > 285) continue;
      const std::size_t distance =
          static_cast<std::size_t>(kDistBase[it.dist.code]) + it.dist.extra;
      const std::size_t length =
          static_cast<std::size_t>(kLengthBase[it.litlen.code - 257]) + it.litlen.extra;
      // A distance before the start copies zeros, as an inflater that let it
      // pass might.
      for (std::size_t k = 0; k < length; ++k)
        data.push_back(distance > data.size() ? 0 : data[data.size() - distance]);
    }
  }

  void dynamicHeader(const Block& b) {
    bits(static_cast<std::uint32_t>(b.lit.size() - 257), 5);
    bits(static_cast<std::uint32_t>(b.dist.size() - 1), 5);
    bits(15, 4);  // all 19 code-length code lengths
    std::vector<int> cl = b.codeLengthCode;
    if (cl.empty())
      for (int s = 0; s < 19; ++s) cl.push_back(s < 13 ? 4 : 5);
    static const int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    for (int s : kOrder) bits(static_cast<std::uint32_t>(cl[static_cast<std::size_t>(s)]), 3);
    if (b.stopAfterCodeLengthCode) return;
    const auto clCodes = canonical(cl);
    std::vector<Sym> syms = b.codeLengthSymbols;
    if (syms.empty()) {
      for (int l : b.lit) syms.push_back({l});
      for (int l : b.dist) syms.push_back({l});
    }
    for (const Sym& s : syms) symbol(s, cl, clCodes);
  }

  void bit(unsigned b) {
    if (count_ % 8 == 0) out_.push_back(0);
    out_.back() = static_cast<std::uint8_t>(out_.back() | b << (count_ % 8));
    ++count_;
  }

  Bytes out_;
  std::size_t count_ = 0;
};

struct CraftedCase {
  std::string name;
  bool refused;      // zlib refuses the stream
  bool atStartOnly;  // refused only when nothing was output before (a distance)
  std::vector<Block> blocks;
  std::uint32_t adlerFlip = 0;
};

// A zlib container: header, the raw deflate data of prefix (sound, non-final
// blocks ending on a byte boundary) and then the case's blocks, Adler-32 of
// all the output.
inline Bytes craftedContainer(const CraftedCase& c, const Bytes& prefixDeflate = {},
                              const Bytes& prefixData = {}) {
  DeflateWriter w;
  w.data = prefixData;
  w.raw(prefixDeflate);
  const bool refused = c.refused && !(c.atStartOnly && !prefixDeflate.empty());
  for (const Block& b : c.blocks) w.block(b, refused && c.adlerFlip == 0);
  w.align();
  Bytes out = {0x78, 0x01};
  out.insert(out.end(), w.bytes().begin(), w.bytes().end());
  const auto adler =
      static_cast<std::uint32_t>(adler32(1, w.data.data(), static_cast<uInt>(w.data.size()))) ^
      c.adlerFlip;
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(adler >> shift));
  return out;
}

// The raw deflate data of the container (header and trailer cut off).
inline Bytes craftedDeflate(const CraftedCase& c) {
  const Bytes z = craftedContainer(c);
  return Bytes(z.begin() + 2, z.end() - 4);
}

inline std::vector<CraftedCase> craftedCases() {
  // A complete literal/length code: 'a', 'b', end of block two bits each,
  // lengths 3 and 4 three bits each; a complete code of distances 1-4.
  const auto L = [] { return lengths(259, {{'a', 2}, {'b', 2}, {256, 2}, {257, 3}, {258, 3}}); };
  const auto D = [] { return lengths(4, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}); };
  const std::vector<Item> sound = {lit('a'), lit('b'), match(4, 2), match(3, 1), endOfBlock()};
  auto dyn = [&](std::vector<int> litLens, std::vector<int> distLens, std::vector<Item> data) {
    Block b;
    b.lit = std::move(litLens);
    b.dist = std::move(distLens);
    b.items = std::move(data);
    return b;
  };
  auto fixed = [](std::vector<Item> data) {
    Block b;
    b.type = 1;
    b.items = std::move(data);
    return b;
  };
  // The code lengths of L and D written as themselves up to n, then s.
  auto lengthsThen = [&](std::size_t n, Sym s) {
    std::vector<Sym> v;
    std::vector<int> all = L();
    for (int l : D()) all.push_back(l);
    for (std::size_t i = 0; i < n; ++i) v.push_back({all[i]});
    v.push_back(s);
    return v;
  };
  auto withLengths = [&](std::vector<Sym> syms) {
    Block b = dyn(L(), D(), sound);
    b.codeLengthSymbols = std::move(syms);
    return b;
  };
  auto withCodeLengthCode = [&](std::map<int, int> cl, bool stop) {
    Block b = dyn(L(), D(), sound);
    b.codeLengthCode = lengths(19, cl);
    b.stopAfterCodeLengthCode = stop;
    b.zeroBytesAfter = stop ? 48 : 0;
    return b;
  };
  auto stored = [](std::string text, bool final, std::uint16_t flip = 0) {
    Block b;
    b.type = 0;
    b.final = final;
    b.stored.assign(text.begin(), text.end());
    b.nlenFlip = flip;
    return b;
  };
  auto notFinal = [](Block b) {
    b.final = false;
    return b;
  };
  // Items amid 300 literals on each side, then the end of the block.
  auto amidAll = [](std::vector<Item> middle) {
    std::vector<Item> v;
    for (int i = 0; i < 300; ++i) v.push_back(lit(i % 3 ? 'a' : 'b'));
    v.insert(v.end(), middle.begin(), middle.end());
    for (int i = 0; i < 300; ++i) v.push_back(lit(i % 5 ? 'b' : 'a'));
    v.push_back(endOfBlock());
    return v;
  };
  auto amid = [&](Item middle) { return amidAll({middle}); };
  std::vector<int> L287 = L(), L288 = L(), D31 = D(), D32 = D();
  L287.resize(287);
  L288.resize(288);
  D31.resize(31);
  D32.resize(32);
  Block reserved;
  reserved.type = 3;
  reserved.zeroBytesAfter = 4;

  return {
      // Refused.
      {"incomplete literal/length code", true, false,
       {dyn(lengths(257, {{'a', 1}, {256, 2}}), lengths(1, {{0, 1}}),
            {lit('a'), lit('a'), lit('a'), lit('a'), lit('a'), endOfBlock()})}},
      {"incomplete distance code", true, false,
       {dyn(L(), lengths(2, {{0, 2}, {1, 2}}), sound)}},
      {"lone literal/length code of length two", true, false,
       {dyn(lengths(257, {{256, 2}}), lengths(1, {}), {endOfBlock()})}},
      {"lone distance code of length two", true, false,
       {dyn(L(), lengths(1, {{0, 2}}), {lit('a'), match(3, 1), endOfBlock()})}},
      {"incomplete code-length code", true, false,
       {withCodeLengthCode({{0, 2}, {2, 2}, {3, 2}}, false)}},
      {"over-subscribed code-length code", true, false,
       {withCodeLengthCode({{0, 1}, {2, 1}, {3, 1}}, true)}},
      {"code-length code of one code", true, false, {withCodeLengthCode({{0, 1}}, true)}},
      {"code-length code without codes", true, false, {withCodeLengthCode({}, true)}},
      {"over-subscribed literal/length code", true, false,
       {dyn(lengths(257, {{'a', 1}, {'b', 1}, {256, 1}}), lengths(1, {{0, 1}}),
            {lit('a'), endOfBlock()})}},
      {"over-subscribed distance code", true, false,
       {dyn(L(), lengths(3, {{0, 1}, {1, 1}, {2, 1}}), sound)}},
      {"repeat of the previous length first", true, false, {withLengths({{16, 0, 2}})}},
      {"repeat of the previous length past the end", true, false,
       {withLengths(lengthsThen(262, {16, 3, 2}))}},
      {"repeat of zero (3-10) past the end", true, false,
       {withLengths(lengthsThen(261, {17, 0, 3}))}},
      {"repeat of zero (11-138) past the end", true, false,
       {withLengths(lengthsThen(251, {18, 2, 7}))}},
      {"287 literal/length codes", true, false, {dyn(L287, D(), sound)}},
      {"288 literal/length codes", true, false, {dyn(L288, D(), sound)}},
      {"31 distance codes", true, false, {dyn(L(), D31, sound)}},
      {"32 distance codes", true, false, {dyn(L(), D32, sound)}},
      {"no end-of-block code", true, false,
       {dyn(lengths(257, {{'a', 1}, {'b', 1}}), lengths(1, {{0, 1}}), {lit('a'), lit('b')})}},
      {"distance before the start, fixed block", true, true, {fixed({match(3, 1), endOfBlock()})}},
      {"distance one past the output, fixed block", true, true,
       {fixed({lit('a'), lit('b'), lit('c'), match(3, 4), endOfBlock()})}},
      {"distance before the start, dynamic block", true, true,
       {dyn(L(), D(), {lit('a'), match(3, 2), endOfBlock()})}},
      {"distance before the start, second block", true, true,
       {notFinal(fixed({lit('a'), endOfBlock()})), fixed({match(3, 2), endOfBlock()})}},
      {"distance 32768 after 32767 bytes", true, true,
       {stored(std::string(32767, 'x'), false), fixed({match(3, 32768), endOfBlock()})}},
      {"distance code 30 amid a long fixed block after 40000 bytes", true, false,
       {stored(std::string(40000, 'x'), false), fixed(amid(rawMatch({257}, {30})))}},
      {"unassigned distance code amid a long dynamic block after 40000 bytes", true, false,
       {stored(std::string(40000, 'x'), false),
        dyn(L(), lengths(1, {{0, 1}}), amidAll({lengthOnly(257), rawBits(1, 1)}))}},
      {"stored lengths that do not match", true, false, {stored("hello", true, 1)}},
      {"reserved block type", true, false, {reserved}},
      {"literal/length code 286, fixed block", true, false,
       {fixed({lit('a'), rawMatch({286}, {0}), endOfBlock()})}},
      {"literal/length code 287, fixed block", true, false,
       {fixed({lit('a'), rawMatch({287}, {0}), endOfBlock()})}},
      {"distance code 30, fixed block", true, false,
       {fixed({lit('a'), lit('b'), rawMatch({257}, {30}), endOfBlock()})}},
      {"distance code 31, fixed block", true, false,
       {fixed({lit('a'), lit('b'), rawMatch({257}, {31}), endOfBlock()})}},
      {"unassigned half of a single literal/length code", true, false,
       {dyn(lengths(257, {{256, 1}}), lengths(1, {}), {rawBits(1, 1)})}},
      {"unassigned half of a single distance code", true, false,
       {dyn(L(), lengths(1, {{0, 1}}), {lit('a'), lengthOnly(257), rawBits(1, 1), endOfBlock()})}},
      {"length in a block without distance codes", true, false,
       {dyn(L(), lengths(1, {}), {lit('a'), rawMatch({257}, {0}), endOfBlock()})}},
      {"wrong Adler-32", true, false, {fixed({lit('a'), lit('b'), endOfBlock()})}, 1},
      // Accepted, as zlib accepts them.
      {"single distance code of length one", false, false,
       {dyn(L(), lengths(1, {{0, 1}}), {lit('a'), match(3, 1), endOfBlock()})}},
      {"no distance codes at all", false, false,
       {dyn(L(), lengths(1, {}), {lit('a'), lit('b'), endOfBlock()})}},
      {"single literal/length code of length one", false, false,
       {dyn(lengths(257, {{256, 1}}), lengths(1, {}), {endOfBlock()})}},
      {"distance back to the very start", false, false,
       {fixed({lit('a'), lit('b'), lit('c'), match(3, 3), endOfBlock()})}},
      {"repeat from the literal/length into the distance lengths", false, false,
       {[&] {
         Block b = dyn(lengths(258, {{'a', 2}, {'b', 2}, {256, 2}, {257, 2}}), D(),
                       {lit('a'), lit('b'), match(3, 2), endOfBlock()});
         for (int i = 0; i < 256; ++i) b.codeLengthSymbols.push_back({i == 'a' || i == 'b' ? 2 : 0});
         b.codeLengthSymbols.push_back({2});         // end of block
         b.codeLengthSymbols.push_back({16, 2, 2});  // length 3 and the four distances
         return b;
       }()}},
      {"stored, fixed and dynamic blocks in a row", false, false,
       {stored("hello", false), notFinal(fixed({lit('a'), match(5, 4), endOfBlock()})),
        dyn(L(), D(), sound)}},
      {"empty stored block", false, false, {stored("", true)}},
      {"long fixed block after 40000 bytes", false, false,
       {stored(std::string(40000, 'x'), false), fixed(amid(match(258, 32768)))}},
      {"distance 32768 after 32768 bytes", false, false,
       {stored(std::string(32768, 'x'), false), fixed({match(3, 32768), endOfBlock()})}},
      {"length 258 as code 284 with all extra bits set", false, false,
       {fixed({lit('a'), rawMatch({284, 31, 5}, {0}), endOfBlock()})}},
  };
}

}  // namespace zdl::test
