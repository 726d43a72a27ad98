// The test seam of the file layer: writes that fail as on a full disk, reads that fail as on
// a damaged disk, a save stopped at the moment its temporary file appears. Not part of the
// library's interface; only tests, which link the layers' objects, reach it.
#pragma once

namespace vuma::fault {

// From now on, writes through CFile fail once `bytes` more bytes have been written. A negative
// value turns the failure off.
void FailWritesAfter(long long bytes);
// From now on, reads through CFile fail (an I/O error) once `bytes` more bytes have been
// read. A negative value turns the failure off.
void FailReadsAfter(long long bytes);
// From now on, `hook` runs right after a save creates its temporary file, before anything is
// written to it (null: nothing runs). It may raise a signal, to stop a save at that moment.
void AfterTempCreated(void (*hook)());

}  // namespace vuma::fault
