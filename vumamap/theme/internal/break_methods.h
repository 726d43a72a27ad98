// The break functions of the method table, one file each under methods/ (see class_methods.h
// for what they take and give).
#pragma once

#include <vector>

#include "vumamap/theme/class_methods.h"

namespace vuma::theme::methods {

// The sample quantile at p (0 to 1) of sorted values (at least one), R's type 7.
double Quantile(const std::vector<double>& sorted, double p);

std::vector<double> EqualCountBreaks(const BreaksInput& in);
std::vector<double> EqualWidthBreaks(const BreaksInput& in);
std::vector<double> JenksBreaks(const BreaksInput& in);
std::vector<double> QuantileBreaks(const BreaksInput& in);
std::vector<double> StddevBreaks(const BreaksInput& in);
std::vector<double> PrettyBreaks(const BreaksInput& in);
std::vector<double> HeadTailBreaks(const BreaksInput& in);
std::vector<double> MaxGapBreaks(const BreaksInput& in);
std::vector<double> BoxBreaks(const BreaksInput& in);
std::vector<double> LogBreaks(const BreaksInput& in);
std::vector<double> CategoryBreaks(const BreaksInput& in);

}  // namespace vuma::theme::methods
