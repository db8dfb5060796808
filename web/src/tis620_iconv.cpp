// iconv for the web build of the front end's messages: UTF-8 to TIS-620
// and back, as the GNU C library converts them. The C library of
// WebAssembly (musl) writes "*" for a character that TIS-620 lacks and
// takes the bytes TIS-620 leaves undefined, where the front end expects
// the conversion to stop with EILSEQ; so these three functions take the
// place of the library's.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "encoding.h"

namespace {

enum DIRECTION : uintptr_t { NO_DIRECTION, TO_TIS620 = 1, TO_UTF8 = 2 };

constexpr unsigned thai_offset = 0x0E00 - 0xA0;

bool is_thai_byte(unsigned byte) { return (byte >= 0xA1 && byte <= 0xDA) || (byte >= 0xDF && byte <= 0xFB); }

bool named(const char *name, const char *wanted) { return strcasecmp(name, wanted) == 0; }

// The TIS-620 byte of a code point, or -1 when it has none.
int tis620_byte(unsigned code_point) {
  if (code_point < 0x80) return static_cast<int>(code_point);
  unsigned byte = code_point - thai_offset;
  return code_point > thai_offset && is_thai_byte(byte) ? static_cast<int>(byte) : -1;
}

// Whether text holds the start of a UTF-8 sequence that goes on past its end.
bool cut_utf8(std::string_view text) {
  unsigned char lead = static_cast<unsigned char>(text[0]);
  size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (lead > 0xF4 || length <= text.size()) return false;
  for (size_t i = 1; i < text.size(); i++)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return false;
  return true;
}

// One character of in as out bytes: the bytes taken, 0 with errno set.
size_t convert_one(DIRECTION direction, std::string_view in, char *out, size_t &written) {
  if (direction == TO_UTF8) {
    unsigned byte = static_cast<unsigned char>(in[0]);
    if (byte >= 0x80 && !is_thai_byte(byte)) return errno = EILSEQ, 0;
    unsigned code_point = byte < 0x80 ? byte : byte + thai_offset;
    if (code_point < 0x80) {
      out[0] = static_cast<char>(code_point), written = 1;
    } else {
      out[0] = static_cast<char>(0xE0 | code_point >> 12);
      out[1] = static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
      out[2] = static_cast<char>(0x80 | (code_point & 0x3F));
      written = 3;
    }
    return 1;
  }
  size_t length = utf8_sequence_length(in, 0);
  if (length == 0) return errno = cut_utf8(in) ? EINVAL : EILSEQ, 0;
  int byte = tis620_byte(utf8_code_point(in, 0));
  if (byte < 0) return errno = EILSEQ, 0;
  out[0] = static_cast<char>(byte), written = 1;
  return length;
}

}  // namespace

extern "C" iconv_t iconv_open(const char *to, const char *from) {
  if (named(to, "TIS-620") && named(from, "UTF-8")) return reinterpret_cast<iconv_t>(TO_TIS620);
  if (named(to, "UTF-8") && named(from, "TIS-620")) return reinterpret_cast<iconv_t>(TO_UTF8);
  errno = EINVAL;
  return reinterpret_cast<iconv_t>(-1);
}

extern "C" int iconv_close(iconv_t) { return 0; }

extern "C" size_t iconv(iconv_t cd, char **in, size_t *in_left, char **out, size_t *out_left) {
  if (!in || !*in) return 0;  // a reset: there is no state to reset
  DIRECTION direction = static_cast<DIRECTION>(reinterpret_cast<uintptr_t>(cd));
  while (*in_left > 0) {
    char bytes[4];
    size_t written = 0;
    size_t taken = convert_one(direction, std::string_view(*in, *in_left), bytes, written);
    if (taken == 0) return static_cast<size_t>(-1);
    if (written > *out_left) return errno = E2BIG, static_cast<size_t>(-1);
    std::memcpy(*out, bytes, written);
    *out += written, *out_left -= written;
    *in += taken, *in_left -= taken;
  }
  return 0;
}
