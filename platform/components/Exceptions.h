// The error classes raised by the component layer, the stream reader and the
// picture and sound readers. Messages are fixed English texts.
#pragma once

#include <stdexcept>
#include <string>

namespace zb {

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An operation that the object's state does not allow ("TBitmapList: Empty").
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

// An assignment between classes that cannot be converted into each other.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A stream that ended early or could not be read.
class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

// A component stream that cannot be placed: unknown class or property, wrong
// value type, length beyond the data.
class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// A picture file (BMP, ICO, JPEG, image-list stream) that is not valid.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace zb
