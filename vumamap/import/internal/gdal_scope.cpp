// GDAL's drivers and messages for the import component.
#include "vumamap/import/internal/gdal_scope.h"

#include <cpl_error.h>
#include <gdal.h>

#include <algorithm>
#include <mutex>

namespace vuma::import::internal {

namespace {

void CPL_STDCALL Collect(CPLErr level, CPLErrorNum, const char* message) {
  auto* scope = static_cast<GdalScope*>(CPLGetErrorHandlerUserData());
  if (scope != nullptr && level >= CE_Warning) scope->Record(level >= CE_Failure, message);
}

}  // namespace

GdalScope::GdalScope() {
  static std::once_flag registered;
  std::call_once(registered, [] { GDALAllRegister(); });
  CPLPushErrorHandlerEx(Collect, this);
}

GdalScope::~GdalScope() { CPLPopErrorHandler(); }

void GdalScope::Record(bool failure, const char* message) {
  const std::string text = message != nullptr ? message : "";
  if (failure) {
    m_lastError = text;
  } else if (m_warnings.size() < kMaxWarnings &&
             std::find(m_warnings.begin(), m_warnings.end(), text) == m_warnings.end()) {
    m_warnings.push_back(text);
  }
}

std::string GdalScope::WithLastError(const std::string& reason) const {
  return m_lastError.empty() ? reason : reason + ": " + m_lastError;
}

}  // namespace vuma::import::internal
