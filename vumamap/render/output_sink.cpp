// Output sinks.
#include "vumamap/render/output_sink.h"

namespace vuma::render {

OutputSink::~OutputSink() = default;

void StringSink::Write(const char* data, std::size_t size) { m_bytes.append(data, size); }

}  // namespace vuma::render
