// GDAL as the import component uses it: the drivers registered once per process, and, while a
// scope lives, GDAL's messages collected for the component's errors and reports instead of
// being printed. Calls GDAL only.
#pragma once

#include <string>
#include <vector>

namespace vuma::import::internal {

class GdalScope {
 public:
  static constexpr std::size_t kMaxWarnings = 5;

  GdalScope();
  ~GdalScope();
  GdalScope(const GdalScope&) = delete;
  GdalScope& operator=(const GdalScope&) = delete;

  // The last failure GDAL reported in this scope, or empty.
  const std::string& LastError() const { return m_lastError; }
  // The first warnings GDAL reported in this scope, each once.
  const std::vector<std::string>& Warnings() const { return m_warnings; }

  // `reason`, followed by GDAL's last failure when there is one.
  std::string WithLastError(const std::string& reason) const;

  // What GDAL's message handler passes on while this scope is the innermost.
  void Record(bool failure, const char* message);

 private:
  std::string m_lastError;
  std::vector<std::string> m_warnings;
};

}  // namespace vuma::import::internal
