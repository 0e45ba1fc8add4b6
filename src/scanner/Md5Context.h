#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvane {

// The MD5 message digest (RFC 1321) of one message fed in pieces of any
// length. A context serves one message: construct, Update as often as
// needed, then Final once.
class Md5Context {
 public:
  Md5Context();
  virtual ~Md5Context() = default;

  void Update(const void* data, size_t length);
  // Pads the message, and returns the digest as 32 lower-case hexadecimal
  // digits, first byte first.
  std::string Final();

 private:
  // Runs the compression function over `blocks` consecutive 64-byte blocks.
  void Transform(const unsigned char* data, size_t blocks);

  uint32_t state_[4];
  uint32_t bitCount_[2];  // message length in bits: low word, high word
  unsigned char buffer_[64];
};

// Sixteen digest bytes in the MD5 text form (as Final gives it).
std::string Md5Hex(const unsigned char digest[16]);

}  // namespace quorvane
