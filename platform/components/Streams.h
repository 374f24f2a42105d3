// Byte streams: the abstract TStream and the growable in-memory TMemoryStream.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zb {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
 public:
  virtual ~TStream() = default;

  // Reads up to `count` bytes; returns how many were read.
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  // Writes `count` bytes; returns how many were written.
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  // Moves the position; returns the new position. Positions are clamped to 0.
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  virtual std::int64_t Size() const = 0;
  virtual void SetSize(std::int64_t size) = 0;

  std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(std::int64_t p) { Seek(p, TSeekOrigin::soBeginning); }

  // Reads exactly `count` bytes or raises EStreamError ("Stream read error").
  void ReadBuffer(void* buffer, std::int64_t count);
  // Writes exactly `count` bytes or raises EStreamError ("Stream write error").
  void WriteBuffer(const void* buffer, std::int64_t count);
  // Copies `count` bytes from `source` at its position; a count of 0 copies the
  // whole of `source` from its first byte. Returns the bytes copied.
  std::int64_t CopyFrom(TStream& source, std::int64_t count);
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::span<const std::uint8_t> bytes) : data_(bytes.begin(), bytes.end()) {}

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(data_.size()); }
  void SetSize(std::int64_t size) override;

  // The first byte; null while the stream is empty.
  const std::uint8_t* Memory() const { return data_.empty() ? nullptr : data_.data(); }
  std::span<const std::uint8_t> Bytes() const { return data_; }
  void Clear() {
    data_.clear();
    position_ = 0;
  }

 private:
  std::vector<std::uint8_t> data_;
  std::int64_t position_ = 0;
};

}  // namespace zb
