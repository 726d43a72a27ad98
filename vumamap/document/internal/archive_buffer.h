// The buffer of the archive through which the compiled map file is read and written.
#pragma once

namespace vuma::document {

// Bytes moved between the file and the archive at a time: with pieces of 4 KB a large map
// costs a system call per 4 KB, more than the values themselves.
constexpr int kArchiveBuffer = 32 * 1024;

}  // namespace vuma::document
