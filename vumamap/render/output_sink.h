// Where a back end writes a picture: a sink that takes the bytes as they are made, so that a
// picture goes to its file without first being held whole in memory. Standard library only.
#pragma once

#include <cstddef>
#include <string>

#include "vumamap/vumamap.h"

namespace vuma::render {

class VUMAMAP_API OutputSink {
 public:
  virtual ~OutputSink();
  // Takes the next bytes; may raise, which ends the picture and leaves the back end by the
  // same exception.
  virtual void Write(const char* data, std::size_t size) = 0;
};

// A sink that keeps the bytes in a string.
class VUMAMAP_API StringSink : public OutputSink {
 public:
  void Write(const char* data, std::size_t size) override;
  const std::string& Bytes() const { return m_bytes; }

 private:
  std::string m_bytes;
};

}  // namespace vuma::render
