// The system's number separators, as the user's settings give them at the time of each call:
// the profile file's [intl] section (keys sThousand and sDecimal), or else the user's locale,
// or else "," and ".". A change of the settings is seen by the next call; a profile file that
// has stayed as it was (same file, size and times, settled for two seconds) and a locale
// already loaded are taken from memory, so that a call costs a look at the file's status.
//
// The profile file is the one named by VUMAMAP_PROFILE, or $XDG_CONFIG_HOME/vumamap/win.ini
// (~/.config/vumamap/win.ini without XDG_CONFIG_HOME). Section and keys are compared ignoring
// case, the first occurrence counts; a value is trimmed of blanks and loses surrounding
// double quotes, and a value of blanks alone is the blank separator ' '. A key that is not
// there (or no file or section) leaves that separator to the locale: the first set of
// LC_ALL, LC_NUMERIC and LANG; the C and POSIX locales give "," and "."; a locale this
// machine does not have gives the usual separators of its language; a no-break or thin
// space between digit groups counts as ' '.
#pragma once

#include "vumamap/platform/types.h"

// Both separators from one look at the settings, for a caller that needs both. A setting that
// exists with an empty value leaves the caller's character in place (set it to NUL unless
// the caller has a separator of its own to keep).
VUMAMAP_API void GetSystemSeparators(wchar_t& thousands, wchar_t& decimal);
// A setting that exists with an empty value gives `cIfEmpty` (NUL unless the caller has a
// separator of its own to keep).
VUMAMAP_API wchar_t GetSystemThousandSeparator(wchar_t cIfEmpty = L'\0');
VUMAMAP_API wchar_t GetSystemDecimalSeparator(wchar_t cIfEmpty = L'\0');
