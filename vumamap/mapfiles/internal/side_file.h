// The small text files kept beside a map (its identifiers, category labels and coordinate
// system): reading one a line at a time, writing one whole, and keeping a free text to one tab-separated field.
// Calls the platform layer only.
#pragma once

#include <functional>
#include <string>

namespace vuma {

// Each line of the file at `path`, without its closing "\r" and without the first line when
// that is `header`, given with its number to `take`, which returns false (with `error` set)
// to stop. True when every line was taken or no file is there; false when `take` stopped,
// or with `error` set to "cannot read PATH" when the file could not be read through.
bool ReadSideLines(const std::string& path, const std::string& header,
                   const std::function<bool(const std::string& line, int lineNumber)>& take,
                   std::string& error);

// `text` written to the file at `path`, created or emptied; false with `error` set to
// "cannot create PATH" or "cannot write PATH" when it cannot be.
bool WriteSideFile(const std::string& path, const std::string& text, std::string& error);

// `text` with its tabs and line breaks turned into spaces, so that it stays one field of
// one line.
std::string OneField(std::string text);

}  // namespace vuma
