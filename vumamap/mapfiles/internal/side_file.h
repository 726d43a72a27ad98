// The small text files kept beside a map (its identifiers, category labels and coordinate
// system): writing one whole, and keeping a free text to one tab-separated field.
// Calls the platform layer only.
#pragma once

#include <string>

namespace vuma {

// `text` written to the file at `path`, created or emptied; false with `error` set to
// "cannot create PATH" or "cannot write PATH" when it cannot be.
bool WriteSideFile(const std::string& path, const std::string& text, std::string& error);

// `text` with its tabs and line breaks turned into spaces, so that it stays one field of
// one line.
std::string OneField(std::string text);

}  // namespace vuma
