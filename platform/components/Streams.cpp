// Byte streams: reading and writing whole buffers, copying, and the memory stream.
#include "platform/components/Streams.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/components/Exceptions.h"

namespace zb {

// Builds all-or-error transfers on a stream's partial Read and Write, copies between streams in
// chunks, and keeps an in-memory stream as a byte vector with one position shared by reads, writes
// and seeks. That position may lie past the end: reads there return 0, and a write grows the
// vector, zero-filling the gap. A transfer that raises is not rewound, so the position may already
// have moved.
void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  if (count < 0 || Read(buffer, count) != count) throw EStreamError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count < 0 || Write(buffer, count) != count) throw EStreamError("Stream write error");
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  std::int64_t done = 0;
  std::uint8_t chunk[16384];
  while (done < count) {
    // A fixed buffer bounds memory: 40000 bytes go as 16384, 16384 and 7232. A negative count
    // never enters the loop and returns 0.
    const std::int64_t n = std::min<std::int64_t>(count - done, sizeof chunk);
    source.ReadBuffer(chunk, n);
    WriteBuffer(chunk, n);
    done += n;
  }
  return done;
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  if (count <= 0 || position_ >= Size()) return 0;
  const std::int64_t n = std::min(count, Size() - position_);
  std::memcpy(buffer, data_.data() + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  // Subtracting avoids overflowing position_ + count: with the position saturated at INT64_MAX,
  // even one byte is refused, and WriteBuffer raises.
  if (count <= 0 || count > INT64_MAX - position_) return 0;
  const std::int64_t end = position_ + count;
  if (end > Size()) data_.resize(static_cast<std::size_t>(end));
  std::memcpy(data_.data() + position_, buffer, static_cast<std::size_t>(count));
  position_ = end;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = 0;
  if (origin == TSeekOrigin::soCurrent) base = position_;
  if (origin == TSeekOrigin::soEnd) base = Size();
  // Saturating: an offset read from a file must not overflow the position.
  if (offset > 0 && base > INT64_MAX - offset) {
    position_ = INT64_MAX;
  } else {
    position_ = std::max<std::int64_t>(0, base + offset);
  }
  return position_;
}

void TMemoryStream::SetSize(std::int64_t size) {
  data_.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, size)));
  // Shrinking below the position pulls it back to the new end, so the next write appends without a
  // gap.
  position_ = std::min(position_, Size());
}

}  // namespace zb
