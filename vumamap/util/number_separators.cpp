// The system's number separators: the profile file's [intl] section, else the
// user's locale, else "," and ".". Every call gives what reading the settings anew gives; a
// profile file that has not changed since it was read, and a locale already loaded, are not
// read again (a value shown per area of a large map would otherwise read the file each time).
#include "vumamap/util/number_separators.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "vumamap/platform/text_codec.h"

namespace {

enum class Setting { kAbsent, kEmpty, kValue };

struct ProfileValue {
  Setting setting = Setting::kAbsent;
  wchar_t ch = L'\0';
};

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// The profile file: $VUMAMAP_PROFILE, else $XDG_CONFIG_HOME/vumamap/win.ini (an absolute
// XDG_CONFIG_HOME only, as the XDG rules ask), else ~/.config/vumamap/win.ini.
std::string ProfilePath() {
  std::string path = Env("VUMAMAP_PROFILE");
  if (!path.empty()) return path;
  const std::string config = Env("XDG_CONFIG_HOME");
  if (!config.empty() && config[0] == '/') return config + "/vumamap/win.ini";
  const std::string home = Env("HOME");
  if (!home.empty()) return home + "/.config/vumamap/win.ini";
  return std::string();
}

bool ReadFile(const std::string& path, std::string& data) {
  if (path.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char chunk[4096];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.append(chunk, n);
  const bool bOk = std::ferror(f) == 0;
  std::fclose(f);
  return bOk;
}

bool IsBlank(wchar_t ch) { return ch == L' ' || ch == L'\t'; }

std::wstring Trim(const std::wstring& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

bool EqualNoCase(const std::wstring& a, const wchar_t* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != L'\0'; ++i) {
    if (vuma::text::ToLower(a[i]) != vuma::text::ToLower(b[i])) return false;
  }
  return i == a.size() && b[i] == L'\0';
}

struct Profile {
  ProfileValue thousand;  // sThousand
  ProfileValue decimal;   // sDecimal
};

// The values of both keys in the profile's [intl] section: the first occurrence counts.
// Lines end with LF, CRLF or CR; lines starting with ';' are comments. A value is trimmed of
// blanks and loses surrounding double quotes; a value of blanks alone is the blank separator.
Profile ParseProfile(const std::string& data) {
  Profile result;
  bool bThousandSeen = false;
  bool bDecimalSeen = false;
  std::size_t pos = 0;
  if (data.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
  bool bInIntl = false;
  std::wstring line;
  while (pos < data.size()) {
    std::size_t end = pos;
    while (end < data.size() && data[end] != '\n' && data[end] != '\r') ++end;
    vuma::text::DecodeUtf8OrCp1252(data.data() + pos, end - pos, line);
    pos = end;
    if (pos < data.size()) {
      const bool bCrLf = data[pos] == '\r' && pos + 1 < data.size() && data[pos + 1] == '\n';
      pos += bCrLf ? 2 : 1;
    }
    const std::wstring trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == L';') continue;
    if (trimmed[0] == L'[') {
      const std::size_t close = trimmed.find(L']');
      const std::wstring name =
          Trim(trimmed.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1));
      bInIntl = EqualNoCase(name, L"intl");
      continue;
    }
    if (!bInIntl) continue;
    const std::size_t eq = line.find(L'=');
    if (eq == std::wstring::npos) continue;
    const std::wstring key = Trim(line.substr(0, eq));
    ProfileValue* target = nullptr;
    if (!bThousandSeen && EqualNoCase(key, L"sThousand")) {
      bThousandSeen = true;
      target = &result.thousand;
    } else if (!bDecimalSeen && EqualNoCase(key, L"sDecimal")) {
      bDecimalSeen = true;
      target = &result.decimal;
    } else {
      continue;
    }
    const std::wstring raw = line.substr(eq + 1);
    std::wstring value = Trim(raw);
    if (value.empty() && !raw.empty()) {
      value = L" ";  // "sThousand= ": the blank separator
    } else if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"') {
      value = value.substr(1, value.size() - 2);
    }
    target->setting = value.empty() ? Setting::kEmpty : Setting::kValue;
    target->ch = value.empty() ? L'\0' : value[0];
    if (bThousandSeen && bDecimalSeen) break;
  }
  return result;
}

// What identifies one state of the profile file: a change of the file changes one of these,
// except for a rewrite of the same size within one tick of the file system's clock.
struct FileState {
  bool bExists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
  timespec ctime{};

  bool operator==(const FileState& o) const {
    return bExists == o.bExists && dev == o.dev && ino == o.ino && size == o.size &&
           mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
           ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

FileState StateOf(const std::string& path) {
  FileState state;
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return state;
  state.bExists = true;
  state.dev = st.st_dev;
  state.ino = st.st_ino;
  state.size = st.st_size;
  state.mtime = st.st_mtim;
  state.ctime = st.st_ctim;
  return state;
}

// A file changed within this many seconds of being read may change again unseen by its
// state (the clock of the file times is coarse, two seconds on some file systems): it is read
// again until it is older.
constexpr double kSettledSeconds = 2.0;

double SecondsSince(const timespec& then, const timespec& now) {
  return static_cast<double>(now.tv_sec - then.tv_sec) +
         static_cast<double>(now.tv_nsec - then.tv_nsec) * 1e-9;
}

// The last profile read, kept while its file stays as it was, and the separators of the
// locales loaded so far (a loaded locale does not change).
struct Cache {
  std::mutex mutex;
  bool bProfileValid = false;
  std::string profilePath;
  FileState profileState;
  Profile profile;
  std::map<std::string, std::pair<wchar_t, wchar_t>> locales;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

Profile ReadProfile() {
  const std::string path = ProfilePath();
  const FileState state = StateOf(path);
  Cache& cache = TheCache();
  {
    const std::lock_guard<std::mutex> lock(cache.mutex);
    if (cache.bProfileValid && cache.profilePath == path && cache.profileState == state)
      return cache.profile;
  }
  std::string data;
  const Profile profile = ReadFile(path, data) ? ParseProfile(data) : Profile();
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const bool bSettled = !state.bExists || (SecondsSince(state.mtime, now) > kSettledSeconds &&
                                           SecondsSince(state.ctime, now) > kSettledSeconds);
  const std::lock_guard<std::mutex> lock(cache.mutex);
  cache.bProfileValid = bSettled && StateOf(path) == state;
  cache.profilePath = path;
  cache.profileState = state;
  cache.profile = profile;
  return profile;
}

// The separators of a language that this machine has no locale for: the common conventions.
void TableSeparators(const std::string& name, wchar_t& thousands, wchar_t& decimal) {
  std::string language;
  for (char ch : name) {
    if (ch == '_' || ch == '.' || ch == '@' || ch == '-') break;
    language += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  }
  static const char* const kCommaDot[] = {"de", "es", "it", "nl", "pt", "da", "id",
                                          "tr", "el", "ro", "hr", "sl", "sr"};
  static const char* const kCommaSpace[] = {"fr", "ru", "pl", "cs", "sk", "sv", "fi", "nb",
                                            "nn", "no", "uk", "hu", "bg", "lt", "lv", "et"};
  for (const char* code : kCommaDot) {
    if (language == code) {
      thousands = L'.';
      decimal = L',';
      return;
    }
  }
  for (const char* code : kCommaSpace) {
    if (language == code) {
      thousands = L' ';
      decimal = L',';
      return;
    }
  }
  thousands = L',';
  decimal = L'.';
}

// The first character of a locale's separator text, in the locale's own encoding (UTF-8,
// else taken as Windows-1252, which agrees with Latin-1 for the separators in use).
wchar_t FirstChar(const char* text) {
  if (text == nullptr || *text == '\0') return L'\0';
  std::wstring wide;
  vuma::text::DecodeUtf8OrCp1252(text, std::char_traits<char>::length(text), wide);
  return wide.empty() ? L'\0' : wide[0];
}

// The separators of the user's locale (LC_ALL, then LC_NUMERIC, then LANG); "," and "."
// where it gives none (the C locale, or a locale without a thousands separator). A locale
// that this machine does not have is looked up in the table above by its language.
void LocaleSeparators(wchar_t& thousands, wchar_t& decimal) {
  thousands = L',';
  decimal = L'.';
  std::string name = Env("LC_ALL");
  if (name.empty()) name = Env("LC_NUMERIC");
  if (name.empty()) name = Env("LANG");
  if (name.empty() || name == "C" || name == "POSIX" || name.compare(0, 2, "C.") == 0) return;
  // LOCPATH tells the C library where else to look for locales.
  const std::string key = name + '\0' + Env("LOCPATH");
  Cache& cache = TheCache();
  {
    const std::lock_guard<std::mutex> lock(cache.mutex);
    const auto found = cache.locales.find(key);
    if (found != cache.locales.end()) {
      thousands = found->second.first;
      decimal = found->second.second;
      return;
    }
  }
  locale_t loc = ::newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) {
    // Not installed (yet): asked again next time.
    TableSeparators(name, thousands, decimal);
    return;
  }
  const wchar_t t = FirstChar(::nl_langinfo_l(THOUSEP, loc));
  const wchar_t d = FirstChar(::nl_langinfo_l(RADIXCHAR, loc));
  ::freelocale(loc);
  // The no-break and thin spaces that locales use between digit groups count as a blank, the
  // one blank separator that a map data file can declare.
  if (t == L'\u00A0' || t == L'\u2007' || t == L'\u2009' || t == L'\u202F')
    thousands = L' ';
  else if (t != L'\0')
    thousands = t;
  if (d != L'\0') decimal = d;
  const std::lock_guard<std::mutex> lock(cache.mutex);
  cache.locales[key] = {thousands, decimal};
}

}  // namespace

void GetSystemSeparators(wchar_t& thousands, wchar_t& decimal) {
  const Profile profile = ReadProfile();
  wchar_t localeThousands = L',';
  wchar_t localeDecimal = L'.';
  if (profile.thousand.setting == Setting::kAbsent || profile.decimal.setting == Setting::kAbsent)
    LocaleSeparators(localeThousands, localeDecimal);
  const auto pick = [](const ProfileValue& value, wchar_t fromLocale, wchar_t& out) {
    if (value.setting == Setting::kValue)
      out = value.ch;
    else if (value.setting == Setting::kAbsent)
      out = fromLocale;
  };
  pick(profile.thousand, localeThousands, thousands);
  pick(profile.decimal, localeDecimal, decimal);
}

wchar_t GetSystemThousandSeparator(wchar_t cIfEmpty) {
  wchar_t thousands = cIfEmpty;
  wchar_t decimal = L'\0';
  GetSystemSeparators(thousands, decimal);
  return thousands;
}

wchar_t GetSystemDecimalSeparator(wchar_t cIfEmpty) {
  wchar_t thousands = L'\0';
  wchar_t decimal = cIfEmpty;
  GetSystemSeparators(thousands, decimal);
  return decimal;
}
