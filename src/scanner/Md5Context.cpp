/*
 * Computes MD5 digests incrementally: Update gathers input into 64-byte blocks and passes whole
 * blocks to Transform, which mixes them into the four-word state_, and Final appends padding and
 * the bit length, then renders the state as hex with Md5Hex. bitCount_ holds the message length in
 * bits as two 32-bit halves, low first; its low bits also tell how many bytes wait in buffer_.
 * Final pads through Update, so after it the context holds the padded message.
 */
#include "scanner/Md5Context.h"

#include <cstring>

namespace quorvane {

namespace {

// Every shift the steps use lies between 4 and 23, so 32 - n never reaches 32, where shifting a
// 32-bit value would be undefined.
inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// MD5 takes message words little-endian; memcpy allows unaligned input, which Update passes
// straight in, so bytes 01 02 03 04 give 0x04030201 on any host.
inline uint32_t LoadLittleEndian(const unsigned char* p) {
  uint32_t value;
  std::memcpy(&value, p, 4);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  value = __builtin_bswap32(value);
#endif
  return value;
}

// One step per auxiliary function. The message word and the constant are
// added first and the function's value last, so only the few operations
// that need the newest word `b` lie on the chain from one step to the next.
// G selects bits, so its two halves can be added separately.
#define MD5_STEP_F(a, b, c, d, word, constant, shift) \
  (a) += (word) + (constant);                         \
  (a) += (d) ^ ((b) & ((c) ^ (d)));                   \
  (a) = RotateLeft((a), (shift)) + (b)
// Splitting works because (b & d) and (c & ~d) never share a set bit, so their OR equals their
// sum.
#define MD5_STEP_G(a, b, c, d, word, constant, shift) \
  (a) += (word) + (constant) + ((c) & ~(d));          \
  (a) += (b) & (d);                                   \
  (a) = RotateLeft((a), (shift)) + (b)
#define MD5_STEP_H(a, b, c, d, word, constant, shift) \
  (a) += (word) + (constant);                         \
  (a) += (b) ^ (c) ^ (d);                             \
  (a) = RotateLeft((a), (shift)) + (b)
#define MD5_STEP_I(a, b, c, d, word, constant, shift) \
  (a) += (word) + (constant);                         \
  (a) += (c) ^ ((b) | ~(d));                          \
  (a) = RotateLeft((a), (shift)) + (b)

}  // namespace

// The four words are MD5's standard initial state; a zero bit count also marks buffer_ as empty.
Md5Context::Md5Context() : state_{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u}, bitCount_{0, 0} {}

// Mixes `blocks` consecutive 64-byte blocks from `data` into state_, keeping the state in locals
// across all blocks and writing it back once; the roles of a, b, c and d rotate from step to step.
void Md5Context::Transform(const unsigned char* data, size_t blocks) {
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (; blocks > 0; --blocks, data += 64) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLittleEndian(data + 4 * i);
    const uint32_t aa = a, bb = b, cc = c, dd = d;

    MD5_STEP_F(a, b, c, d, x[0], 0xd76aa478u, 7);
    MD5_STEP_F(d, a, b, c, x[1], 0xe8c7b756u, 12);
    MD5_STEP_F(c, d, a, b, x[2], 0x242070dbu, 17);
    MD5_STEP_F(b, c, d, a, x[3], 0xc1bdceeeu, 22);
    MD5_STEP_F(a, b, c, d, x[4], 0xf57c0fafu, 7);
    MD5_STEP_F(d, a, b, c, x[5], 0x4787c62au, 12);
    MD5_STEP_F(c, d, a, b, x[6], 0xa8304613u, 17);
    MD5_STEP_F(b, c, d, a, x[7], 0xfd469501u, 22);
    MD5_STEP_F(a, b, c, d, x[8], 0x698098d8u, 7);
    MD5_STEP_F(d, a, b, c, x[9], 0x8b44f7afu, 12);
    MD5_STEP_F(c, d, a, b, x[10], 0xffff5bb1u, 17);
    MD5_STEP_F(b, c, d, a, x[11], 0x895cd7beu, 22);
    MD5_STEP_F(a, b, c, d, x[12], 0x6b901122u, 7);
    MD5_STEP_F(d, a, b, c, x[13], 0xfd987193u, 12);
    MD5_STEP_F(c, d, a, b, x[14], 0xa679438eu, 17);
    MD5_STEP_F(b, c, d, a, x[15], 0x49b40821u, 22);

    // Round two takes words 1 + 5i modulo 16 (1, 6, 11, 0, ...), round three 5 + 3i (5, 8, 11,
    // ...) and round four 7i (0, 7, 14, ...).
    MD5_STEP_G(a, b, c, d, x[1], 0xf61e2562u, 5);
    MD5_STEP_G(d, a, b, c, x[6], 0xc040b340u, 9);
    MD5_STEP_G(c, d, a, b, x[11], 0x265e5a51u, 14);
    MD5_STEP_G(b, c, d, a, x[0], 0xe9b6c7aau, 20);
    MD5_STEP_G(a, b, c, d, x[5], 0xd62f105du, 5);
    MD5_STEP_G(d, a, b, c, x[10], 0x02441453u, 9);
    MD5_STEP_G(c, d, a, b, x[15], 0xd8a1e681u, 14);
    MD5_STEP_G(b, c, d, a, x[4], 0xe7d3fbc8u, 20);
    MD5_STEP_G(a, b, c, d, x[9], 0x21e1cde6u, 5);
    MD5_STEP_G(d, a, b, c, x[14], 0xc33707d6u, 9);
    MD5_STEP_G(c, d, a, b, x[3], 0xf4d50d87u, 14);
    MD5_STEP_G(b, c, d, a, x[8], 0x455a14edu, 20);
    MD5_STEP_G(a, b, c, d, x[13], 0xa9e3e905u, 5);
    MD5_STEP_G(d, a, b, c, x[2], 0xfcefa3f8u, 9);
    MD5_STEP_G(c, d, a, b, x[7], 0x676f02d9u, 14);
    MD5_STEP_G(b, c, d, a, x[12], 0x8d2a4c8au, 20);

    MD5_STEP_H(a, b, c, d, x[5], 0xfffa3942u, 4);
    MD5_STEP_H(d, a, b, c, x[8], 0x8771f681u, 11);
    MD5_STEP_H(c, d, a, b, x[11], 0x6d9d6122u, 16);
    MD5_STEP_H(b, c, d, a, x[14], 0xfde5380cu, 23);
    MD5_STEP_H(a, b, c, d, x[1], 0xa4beea44u, 4);
    MD5_STEP_H(d, a, b, c, x[4], 0x4bdecfa9u, 11);
    MD5_STEP_H(c, d, a, b, x[7], 0xf6bb4b60u, 16);
    MD5_STEP_H(b, c, d, a, x[10], 0xbebfbc70u, 23);
    MD5_STEP_H(a, b, c, d, x[13], 0x289b7ec6u, 4);
    MD5_STEP_H(d, a, b, c, x[0], 0xeaa127fau, 11);
    MD5_STEP_H(c, d, a, b, x[3], 0xd4ef3085u, 16);
    MD5_STEP_H(b, c, d, a, x[6], 0x04881d05u, 23);
    MD5_STEP_H(a, b, c, d, x[9], 0xd9d4d039u, 4);
    MD5_STEP_H(d, a, b, c, x[12], 0xe6db99e5u, 11);
    MD5_STEP_H(c, d, a, b, x[15], 0x1fa27cf8u, 16);
    MD5_STEP_H(b, c, d, a, x[2], 0xc4ac5665u, 23);

    MD5_STEP_I(a, b, c, d, x[0], 0xf4292244u, 6);
    MD5_STEP_I(d, a, b, c, x[7], 0x432aff97u, 10);
    MD5_STEP_I(c, d, a, b, x[14], 0xab9423a7u, 15);
    MD5_STEP_I(b, c, d, a, x[5], 0xfc93a039u, 21);
    MD5_STEP_I(a, b, c, d, x[12], 0x655b59c3u, 6);
    MD5_STEP_I(d, a, b, c, x[3], 0x8f0ccc92u, 10);
    MD5_STEP_I(c, d, a, b, x[10], 0xffeff47du, 15);
    MD5_STEP_I(b, c, d, a, x[1], 0x85845dd1u, 21);
    MD5_STEP_I(a, b, c, d, x[8], 0x6fa87e4fu, 6);
    MD5_STEP_I(d, a, b, c, x[15], 0xfe2ce6e0u, 10);
    MD5_STEP_I(c, d, a, b, x[6], 0xa3014314u, 15);
    MD5_STEP_I(b, c, d, a, x[13], 0x4e0811a1u, 21);
    MD5_STEP_I(a, b, c, d, x[4], 0xf7537e82u, 6);
    MD5_STEP_I(d, a, b, c, x[11], 0xbd3af235u, 10);
    MD5_STEP_I(c, d, a, b, x[2], 0x2ad7d2bbu, 15);
    MD5_STEP_I(b, c, d, a, x[9], 0xeb86d391u, 21);

    // Each block's result is added to the state it started from; without this feed-forward the
    // digest would not be MD5.
    a += aa;
    b += bb;
    c += cc;
    d += dd;
  }
  state_[0] = a;
  state_[1] = b;
  state_[2] = c;
  state_[3] = d;
}

#undef MD5_STEP_F
#undef MD5_STEP_G
#undef MD5_STEP_H
#undef MD5_STEP_I

void Md5Context::Update(const void* data, size_t length) {
  const unsigned char* in = static_cast<const unsigned char*>(data);
  // Bytes left over from earlier calls, read before the count is raised; the count is summed as
  // one 64-bit value so a carry reaches the high word. Example: with 10 bytes buffered and 100
  // new, 54 complete one block, 46 stay in buffer_, and 110 mod 64 = 46 next time.
  const size_t buffered = (bitCount_[0] >> 3) & 63;
  const uint64_t bits =
      (static_cast<uint64_t>(bitCount_[1]) << 32 | bitCount_[0]) + (static_cast<uint64_t>(length) << 3);
  bitCount_[0] = static_cast<uint32_t>(bits);
  bitCount_[1] = static_cast<uint32_t>(bits >> 32);

  if (buffered > 0) {
    const size_t room = 64 - buffered;
    // Input too short to fill the block only joins the buffer.
    if (length < room) {
      std::memcpy(buffer_ + buffered, in, length);
      return;
    }
    std::memcpy(buffer_ + buffered, in, room);
    Transform(buffer_, 1);
    in += room;
    length -= room;
  }
  // Whole blocks straight from the caller's data, without copying.
  if (length >= 64) {
    Transform(in, length / 64);
    in += length & ~static_cast<size_t>(63);
    length &= 63;
  }
  // buffer_ is empty here, so the remainder, under 64 bytes, goes to its start.
  if (length > 0) std::memcpy(buffer_, in, length);
}

std::string Md5Context::Final() {
  // The length is captured before padding, since the padding's own Update calls raise bitCount_.
  unsigned char lengthBytes[8];
  for (int i = 0; i < 4; ++i) {
    lengthBytes[i] = static_cast<unsigned char>(bitCount_[0] >> (8 * i));
    lengthBytes[i + 4] = static_cast<unsigned char>(bitCount_[1] >> (8 * i));
  }
  // A 0x80 byte, then zeros up to 56 modulo 64, then the length.
  static const unsigned char kPadding[64] = {0x80};
  const size_t buffered = (bitCount_[0] >> 3) & 63;
  // Example: 3 bytes buffered take 53 padding bytes to reach 56, and the 8 length bytes close one
  // block; 60 buffered take 60 to reach 120, closing two.
  Update(kPadding, buffered < 56 ? 56 - buffered : 120 - buffered);
  Update(lengthBytes, 8);

  unsigned char digest[16];
  for (int i = 0; i < 4; ++i) {
    // Each state word is emitted low byte first, state_[0] leading.
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<unsigned char>(state_[i] >> (8 * j));
  }
  return Md5Hex(digest);
}

// Two lowercase hex digits per byte, high nibble first: 0xA7 becomes "a7".
std::string Md5Hex(const unsigned char digest[16]) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text(32, '0');
  for (int i = 0; i < 16; ++i) {
    text[2 * i] = kDigits[digest[i] >> 4];
    text[2 * i + 1] = kDigits[digest[i] & 15];
  }
  return text;
}

}  // namespace quorvane
