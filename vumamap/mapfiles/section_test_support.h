// Test helpers of the map model: a spec file opened on given text, as a section reader
// under test meets it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"
#include "vumamap/util/text_spec_file.h"

namespace maptest {

// A spec file opened on `text`, written into `dir`; `headerLines` lines are read first (a
// section heading that the reader under test comes after).
inline void OpenSpec(CSpecFile& spec, const vumatest::TempDir& dir, const std::string& text,
                     int headerLines = 0) {
  const std::string path = dir.Write("in.map", text);
  ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeRead));
  CVUMAString command;
  CVUMAString argument;
  for (int i = 0; i < headerLines; ++i) ASSERT_EQ(0, spec.GetLine(command, argument, true));
}

}  // namespace maptest
