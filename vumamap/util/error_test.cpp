#include "vumamap/util/error.h"

#include <gtest/gtest.h>

#include <functional>

#include "vumamap/platform/exceptions.h"

namespace {

using vuma::Error;
using vuma::ErrorKind;

TEST(Error, KeepsItsKindAndReason) {
  try {
    throw Error(ErrorKind::kCannotWrite, "cannot write x.svg: No space left on device");
  } catch (const std::runtime_error& e) {
    const auto* error = dynamic_cast<const Error*>(&e);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Kind(), ErrorKind::kCannotWrite);
    EXPECT_STREQ(e.what(), "cannot write x.svg: No space left on device");
  }
}

TEST(Error, TellsThePlatformsExceptionsApart) {
  const struct {
    const char* name;
    std::function<void()> raise;
    ErrorKind kind;
  } cases[] = {
      {"memory", [] { throw CMemoryException(); }, ErrorKind::kOutOfMemory},
      {"disk full", [] { throw CFileException(CFileException::diskFull, 28, "x.mpc"); },
       ErrorKind::kCannotWrite},
      {"missing file", [] { throw CFileException(CFileException::fileNotFound, 2, "x.mpc"); },
       ErrorKind::kCannotRead},
      {"short archive", [] { throw CArchiveException(CArchiveException::endOfFile, "x.mpc"); },
       ErrorKind::kCannotRead},
      {"status code", [] { throw COleException(VUMA_E_ARITHMETIC_OVERFLOW); },
       ErrorKind::kCannotRead},
  };
  for (const auto& c : cases) {
    try {
      c.raise();
      ADD_FAILURE() << c.name << " raised nothing";
    } catch (const CException& e) {
      EXPECT_EQ(vuma::KindOf(e), c.kind) << c.name;
    }
  }
}

}  // namespace
