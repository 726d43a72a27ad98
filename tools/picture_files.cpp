// A picture written through the render component into the host's output file.
#include "tools/picture_files.h"

#include "tools/host_files.h"
#include "tools/options.h"

namespace vuma::cli {

namespace {

// The back ends write to a sink; the host's output file takes what they hand it.
class PictureSink : public render::OutputSink {
 public:
  explicit PictureSink(OutputFile& file) : m_file(file) {}
  void Write(const char* data, std::size_t size) override { m_file.Write(data, size); }

 private:
  OutputFile& m_file;
};

}  // namespace

render::PictureFormat OutputFormat(const std::string& path) {
  const auto format = render::PictureFormatOf(path);
  if (!format)
    throw UsageError("-o wants a file name ending in .svg, .png or .pdf, not '" + path + "'");
  return *format;
}

void WritePicture(const std::string& path, render::PictureFormat format,
                  const render::Scene& scene, const render::PageLayout& layout, double dpi) {
  OutputFile file(path);
  PictureSink sink(file);
  render::RenderPicture(scene, layout, format, dpi, sink);
  file.Close();
}

}  // namespace vuma::cli
