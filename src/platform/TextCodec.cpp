/*
 * Converts text between code page 932 and Unicode one character at a time, so a character that
 * cannot be converted costs only its own replacement. Bytes below 0x80 are copied without iconv in
 * both directions; the rest go through one of two static converters, with UTF-32LE as the Unicode
 * side. UTF-8 output is built from the code points that the UTF-32 conversion yields.
 */
#include "platform/TextCodec.h"

#include <iconv.h>

#include <cerrno>

namespace plat {

namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (Ok()) iconv_close(cd_);
  }
  // The destructor closes the descriptor, so a copy would close it twice.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Converts one unit; returns the bytes written to `out`, or -1 when the
  // input is not a whole valid character.
  long One(const char* in, std::size_t inLen, char* out, std::size_t outLen) {
    // Puts the descriptor back in its initial state, so a character that failed before cannot
    // affect this one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    char* dst = out;
    std::size_t left = inLen, room = outLen;
    if (iconv(cd_, &src, &left, &dst, &room) == static_cast<std::size_t>(-1) || left != 0) return -1;
    return static_cast<long>(outLen - room);
  }

 private:
  iconv_t cd_;
};

Converter& FromCp932() {
  static Converter c("UTF-32LE", "CP932");
  return c;
}
Converter& ToCp932() {
  static Converter c("CP932", "UTF-32LE");
  return c;
}

// Packs six bits into each continuation byte: U+3042 becomes E3 81 82.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::u32string Cp932ToUtf32(std::string_view cp932) {
  std::u32string out;
  out.reserve(cp932.size());
  Converter& conv = FromCp932();
  std::size_t i = 0;
  while (i < cp932.size()) {
    const auto b = static_cast<std::uint8_t>(cp932[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    // A lead byte that ends the input is tried alone, fails to convert and becomes U+FFFD.
    const std::size_t len = IsCp932Lead(b) && i + 1 < cp932.size() ? 2 : 1;
    char buf[8];
    const long n = conv.Ok() ? conv.One(cp932.data() + i, len, buf, sizeof buf) : -1;
    // Four bytes are exactly one UTF-32LE code point; any other result, including -1, is replaced.
    if (n == 4) {
      out.push_back(static_cast<char32_t>(static_cast<std::uint8_t>(buf[0]) | (static_cast<std::uint8_t>(buf[1]) << 8) |
                                          (static_cast<std::uint8_t>(buf[2]) << 16) |
                                          (static_cast<std::uint32_t>(static_cast<std::uint8_t>(buf[3])) << 24)));
    } else {
      out.push_back(U'\uFFFD');
    }
    // A rejected pair is skipped whole: 81 20 gives one U+FFFD and no space.
    i += len;
  }
  return out;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  for (char32_t c : Cp932ToUtf32(cp932)) AppendUtf8(out, c);
  return out;
}

std::string Utf8ToCp932(std::string_view utf8) {
  std::string out;
  Converter& conv = ToCp932();
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<std::uint8_t>(utf8[i]);
    char32_t c = 0;
    std::size_t len = 1;
    if (b < 0x80) c = b;
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
    else { ++i; continue; }
    // A sequence cut short by the end of the input is dropped.
    if (i + len > utf8.size()) break;
    bool valid = true;
    for (std::size_t k = 1; k < len; ++k) {
      const auto t = static_cast<std::uint8_t>(utf8[i + k]);
      if ((t & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (t & 0x3F);
    }
    // After a bad continuation byte only the lead is skipped, so the bytes behind it are read
    // afresh: E3 41 42 gives "AB".
    i += valid ? len : 1;
    if (!valid) continue;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    // Written out low byte first to match the converter's UTF-32LE, whatever the host's byte
    // order.
    const char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                        static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 24) & 0xFF)};
    char buf[8];
    const long n = conv.Ok() ? conv.One(in, 4, buf, sizeof buf) : -1;
    // On failure the code point picks the mark: U+1F600 gives the two-byte one, anything below
    // U+2E80 a plain "?".
    if (n > 0) out.append(buf, static_cast<std::size_t>(n));
    else if (c >= 0x2E80) out.append("\x81\x48");  // full-width question mark
    else out.push_back('?');
  }
  return out;
}

}  // namespace plat
