// The decimals of a variable as the map data file writes them: the fewest with which the
// library's number text gives a value back exactly, and the value as so many decimals write it.
// Calls the library's number texts only.
#pragma once

namespace vuma::import::internal {

// The fewest decimals from 0 to maxDecimals with which d2txt writes `value` so that txt2d reads
// back the same double; maxDecimals when none does. A missing or non-finite value needs 0.
// Cost: one text per decimal tried.
int FewestDecimals(double value, int maxDecimals);

// `value` as d2txt writes it with `decimals` decimals and txt2d reads it back; a missing value
// stays missing.
double AsWritten(double value, int decimals);

}  // namespace vuma::import::internal
