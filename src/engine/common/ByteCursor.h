#pragma once
// Bounded reading from and appending to byte buffers, for the file images
// of records. A reader never reads past its end: every call that would
// returns false and takes nothing.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : p_(data), left_(size) {}

  std::size_t Left() const { return left_; }
  bool AtEnd() const { return left_ == 0; }

  // The next n bytes, or null (nothing taken) when fewer are left.
  const std::uint8_t* Take(std::size_t n) {
    if (n > left_) return nullptr;
    const std::uint8_t* at = p_;
    p_ += n;
    left_ -= n;
    return at;
  }
  bool Skip(std::size_t n) {
    if (n > left_) return false;
    if (n != 0) p_ += n;
    left_ -= n;
    return true;
  }
  bool Copy(void* out, std::size_t n) {
    const std::uint8_t* at = Take(n);
    if (at == nullptr) return false;
    if (n != 0) std::memcpy(out, at, n);
    return true;
  }
  template <class T>
  bool Value(T& v) {
    return Copy(&v, sizeof v);
  }
  // A count of records of `unit` bytes each that the bytes left can hold.
  template <class T>
  bool Count(T& v, std::size_t unit) {
    return Value(v) && v >= 0 && static_cast<std::size_t>(v) <= left_ / (unit == 0 ? 1 : unit);
  }

 private:
  const std::uint8_t* p_;
  std::size_t left_;
};

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void Put(const void* data, std::size_t n) {
    const auto* in = static_cast<const std::uint8_t*>(data);
    out_.insert(out_.end(), in, in + n);
  }
  template <class T>
  void Value(const T& v) {
    Put(&v, sizeof v);
  }

 private:
  std::vector<std::uint8_t>& out_;
};
