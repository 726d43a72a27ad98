// What the import component's operations share: their errors, the callback through which a
// host shows progress and cancels, and the tally of a kind of case (a count and its first few
// examples) with which the reports tell what was skipped, dropped or refused.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vumamap/platform/api.h"
#include "vumamap/util/error.h"

namespace vuma::import {

// A source, table or map that cannot be read, a setting that does not fit it (a field it does
// not have, a coordinate system PROJ does not know), or an output that cannot be written;
// what() is a one-line reason. A setting that does not fit the source counts as the source's
// failure to be read with it, so that a host's exit status stays that of an unreadable input.
struct VUMAMAP_API ImportError : Error {
  explicit ImportError(const std::string& what, ErrorKind kind = ErrorKind::kCannotRead)
      : Error(kind, what) {}
};

// The progress callback said stop; nothing was written.
struct VUMAMAP_API Cancelled : Error {
  Cancelled() : Error(ErrorKind::kCancelled, "cancelled") {}
};

// Called now and then with the items done (features, rows, files) and the number there are,
// or -1 when the source does not say; returns false to cancel. May be empty.
using Progress = std::function<bool(long long done, long long total)>;

// How often a kind of case came up, with the first few examples as one-line texts.
struct VUMAMAP_API Tally {
  static constexpr std::size_t kMaxExamples = 3;

  long long count = 0;
  std::vector<std::string> examples;

  void Add(const std::string& example) {
    if (examples.size() < kMaxExamples) examples.push_back(example);
    ++count;
  }
  // "N (e.g. A; B; C)", or "0".
  std::string Text() const;
};

}  // namespace vuma::import
