#pragma once
// Little-endian writing to and bounded reading from a byte buffer, for the
// file images of records held in lists. A read past the end fails and
// leaves the cursor failed; every later read fails too.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class ByteWriter {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U16(std::uint16_t v) { Raw(&v, 2); }
  void I32(std::int32_t v) { Raw(&v, 4); }
  void Raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(data != nullptr ? size : 0) {}
  bool Ok() const { return ok_; }
  std::size_t Left() const { return ok_ ? size_ - at_ : 0; }
  bool AtEnd() const { return ok_ && at_ == size_; }
  bool Raw(void* out, std::size_t n) {
    if (!ok_ || n > size_ - at_) return ok_ = false;
    if (n == 0) return true;  // an empty array's storage may be null
    std::memcpy(out, data_ + at_, n);
    at_ += n;
    return true;
  }
  // The next n bytes in place, or null (the reader fails) when fewer are left.
  const std::uint8_t* Take(std::size_t n) {
    if (!ok_ || n > size_ - at_) {
      ok_ = false;
      return nullptr;
    }
    const std::uint8_t* p = data_ + at_;
    at_ += n;
    return p;
  }
  bool Skip(std::size_t n) {
    if (!ok_ || n > size_ - at_) return ok_ = false;
    at_ += n;
    return true;
  }
  template <class T>
  bool Value(T& v) {
    return Raw(&v, sizeof v);
  }
  bool U16(std::uint16_t& v) { return Raw(&v, 2); }
  bool I32(std::int32_t& v) { return Raw(&v, 4); }
  // A count of entries of at least `minEntryBytes` each: refused (the reader
  // fails) when negative or when the bytes left could not hold that many.
  bool Count(std::int32_t& v, std::size_t minEntryBytes) {
    if (!I32(v)) return false;
    if (v < 0 || (minEntryBytes != 0 && static_cast<std::size_t>(v) > Left() / minEntryBytes)) return ok_ = false;
    return true;
  }
  bool Fail() { return ok_ = false; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  bool ok_ = true;
};
