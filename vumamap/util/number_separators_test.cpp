#include "vumamap/util/number_separators.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define VUMA_TEST_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VUMA_TEST_LSAN 1
#endif
#endif
#ifdef VUMA_TEST_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// glibc's newlocale leaks its copy of LOCPATH (a few bytes a call) when that variable is set;
// the leak checker is told to look away while the test uses it.
class LeakCheckPause {
 public:
#ifdef VUMA_TEST_LSAN
  LeakCheckPause() { __lsan_disable(); }
  ~LeakCheckPause() { __lsan_enable(); }
#else
  LeakCheckPause() {}
  ~LeakCheckPause() {}  // NOLINT: user-provided, so that the guard counts as used
#endif
  LeakCheckPause(const LeakCheckPause&) = delete;
  LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

const char* const kVariables[] = {"VUMAMAP_PROFILE", "XDG_CONFIG_HOME", "HOME",
                                  "LC_ALL",          "LC_NUMERIC",      "LANG",
                                  "LOCPATH"};

// Every test starts with no profile and no locale settings, HOME in a new empty folder, and
// puts the environment back afterwards.
class SeparatorsTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("HOME", m_dir.Dir().c_str(), 1); }

  // A profile named by VUMAMAP_PROFILE.
  void Profile(const std::string& text) {
    setenv("VUMAMAP_PROFILE", m_dir.Write("profile.ini", text).c_str(), 1);
  }

  const vumatest::EnvVarScope m_env{std::vector<std::string>(std::begin(kVariables),
                                                             std::end(kVariables))};
  const vumatest::TempDir m_dir;
};

TEST_F(SeparatorsTest, DefaultsWithNothingSet) {
  EXPECT_EQ(L',', GetSystemThousandSeparator());
  EXPECT_EQ(L'.', GetSystemDecimalSeparator());
  EXPECT_EQ(L',', GetSystemThousandSeparator(L'x'));
  EXPECT_EQ(L'.', GetSystemDecimalSeparator(L'x'));
  unsetenv("HOME");
  EXPECT_EQ(L',', GetSystemThousandSeparator());
  EXPECT_EQ(L'.', GetSystemDecimalSeparator());
}

TEST_F(SeparatorsTest, CLocaleGivesDefaults) {
  for (const char* name : {"C", "POSIX", "C.UTF-8", "C.utf8"}) {
    setenv("LANG", name, 1);
    EXPECT_EQ(L',', GetSystemThousandSeparator()) << name;
    EXPECT_EQ(L'.', GetSystemDecimalSeparator()) << name;
  }
}

TEST_F(SeparatorsTest, ProfileFile) {
  Profile("[intl]\nsThousand=.\nsDecimal=,\n");
  EXPECT_EQ(L'.', GetSystemThousandSeparator());
  EXPECT_EQ(L',', GetSystemDecimalSeparator());
}

TEST_F(SeparatorsTest, ProfileWinsOverTheLocale) {
  setenv("LANG", "de_DE.UTF-8", 1);
  Profile("[intl]\r\nsThousand=,\r\nsDecimal=.\r\n");
  EXPECT_EQ(L',', GetSystemThousandSeparator());
  EXPECT_EQ(L'.', GetSystemDecimalSeparator());
}

TEST_F(SeparatorsTest, ProfileSectionAndKeysIgnoreCaseAndBlanks) {
  Profile(
      "; a comment\n[fonts]\nsThousand=x\nsDecimal=y\n\n  [ INTL ]  \n  STHOUSAND  = ' \n"
      "sdecimal =,\nsDecimal=;\n[other]\nsDecimal=z\n");
  EXPECT_EQ(L'\'', GetSystemThousandSeparator());
  EXPECT_EQ(L',', GetSystemDecimalSeparator());  // the first occurrence counts
}

TEST_F(SeparatorsTest, ProfileValueForms) {
  Profile("[intl]\nsThousand= \nsDecimal=\",\"\n");
  EXPECT_EQ(L' ', GetSystemThousandSeparator());  // blanks alone: the blank separator
  EXPECT_EQ(L',', GetSystemDecimalSeparator());
  Profile("[intl]\nsThousand=\" \"\nsDecimal=.,\n");
  EXPECT_EQ(L' ', GetSystemThousandSeparator());
  EXPECT_EQ(L'.', GetSystemDecimalSeparator());  // the first character
  // UTF-8 and Windows-1252 values, after a byte-order mark, with CR line ends.
  Profile("\xEF\xBB\xBF[intl]\rsThousand=\xE2\x80\xAF\rsDecimal=\xB7\r");
  EXPECT_EQ(L'\u202F', GetSystemThousandSeparator());
  EXPECT_EQ(L'\u00B7', GetSystemDecimalSeparator());
}

TEST_F(SeparatorsTest, EmptySettingGivesTheCallersCharacter) {
  Profile("[intl]\nsThousand=\nsDecimal=\"\"\n");
  EXPECT_EQ(L'\0', GetSystemThousandSeparator());
  EXPECT_EQ(L'.', GetSystemThousandSeparator(L'.'));
  EXPECT_EQ(L'\0', GetSystemDecimalSeparator());
  EXPECT_EQ(L',', GetSystemDecimalSeparator(L','));
}

TEST_F(SeparatorsTest, MissingKeyOrSectionFallsBackToTheLocale) {
  setenv("LANG", "de_DE.UTF-8", 1);
  Profile("[intl]\nsDecimal=;\n");
  EXPECT_EQ(L'.', GetSystemThousandSeparator());  // German locale
  EXPECT_EQ(L';', GetSystemDecimalSeparator());
  Profile("[windows]\nsThousand=x\n");
  EXPECT_EQ(L'.', GetSystemThousandSeparator());
  EXPECT_EQ(L',', GetSystemDecimalSeparator());
  // A profile that cannot be read is like none.
  setenv("VUMAMAP_PROFILE", m_dir.Path("missing.ini").c_str(), 1);
  EXPECT_EQ(L'.', GetSystemThousandSeparator());
  EXPECT_EQ(L',', GetSystemDecimalSeparator());
}

TEST_F(SeparatorsTest, ProfileLocations) {
  // ~/.config/vumamap/win.ini without XDG_CONFIG_HOME.
  ASSERT_EQ(0, mkdir(m_dir.Path(".config").c_str(), 0755));
  ASSERT_EQ(0, mkdir(m_dir.Path(".config/vumamap").c_str(), 0755));
  vumatest::WriteFile(m_dir.Path(".config/vumamap/win.ini"),
                      "[intl]\nsThousand=.\nsDecimal=,\n");
  EXPECT_EQ(L'.', GetSystemThousandSeparator());
  EXPECT_EQ(L',', GetSystemDecimalSeparator());
  // $XDG_CONFIG_HOME/vumamap/win.ini when set.
  ASSERT_EQ(0, mkdir(m_dir.Path("xdg").c_str(), 0755));
  ASSERT_EQ(0, mkdir(m_dir.Path("xdg/vumamap").c_str(), 0755));
  vumatest::WriteFile(m_dir.Path("xdg/vumamap/win.ini"), "[intl]\nsThousand='\nsDecimal=.\n");
  setenv("XDG_CONFIG_HOME", m_dir.Path("xdg").c_str(), 1);
  EXPECT_EQ(L'\'', GetSystemThousandSeparator());
  EXPECT_EQ(L'.', GetSystemDecimalSeparator());
  // VUMAMAP_PROFILE before both.
  Profile("[intl]\nsThousand= \nsDecimal=,\n");
  EXPECT_EQ(L' ', GetSystemThousandSeparator());
  EXPECT_EQ(L',', GetSystemDecimalSeparator());
}

TEST_F(SeparatorsTest, ChangeBetweenTwoCallsIsSeen) {
  Profile("[intl]\nsThousand=,\nsDecimal=.\n");
  EXPECT_EQ(L',', GetSystemThousandSeparator());
  EXPECT_EQ(L'.', GetSystemDecimalSeparator());
  Profile("[intl]\nsThousand=.\nsDecimal=,\n");
  EXPECT_EQ(L'.', GetSystemThousandSeparator());
  EXPECT_EQ(L',', GetSystemDecimalSeparator());
  unsetenv("VUMAMAP_PROFILE");
  EXPECT_EQ(L',', GetSystemThousandSeparator());
  EXPECT_EQ(L'.', GetSystemDecimalSeparator());
}

// A profile that has stayed as it was for a while is not read again; a change made in place
// with the same size and its modification time put back is still seen (the change time
// tells it).
TEST_F(SeparatorsTest, ChangeOfASettledProfileIsSeen) {
  Profile("[intl]\nsThousand=.\nsDecimal=,\n");
  const std::string path = m_dir.Path("profile.ini");
  struct stat before {};
  ASSERT_EQ(0, stat(path.c_str(), &before));
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // the file settles
  EXPECT_EQ(L'.', GetSystemThousandSeparator());
  EXPECT_EQ(L',', GetSystemDecimalSeparator());

  std::FILE* f = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  std::fputs("[intl]\nsThousand=,\nsDecimal=.\n", f);
  std::fclose(f);
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
  EXPECT_EQ(L',', GetSystemThousandSeparator());
  EXPECT_EQ(L'.', GetSystemDecimalSeparator());
}

TEST_F(SeparatorsTest, LocaleVariablesInOrder) {
  setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(L' ', GetSystemThousandSeparator());
  EXPECT_EQ(L',', GetSystemDecimalSeparator());
  setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
  EXPECT_EQ(L'.', GetSystemThousandSeparator());
  EXPECT_EQ(L',', GetSystemDecimalSeparator());
  setenv("LC_ALL", "en_US.UTF-8", 1);
  EXPECT_EQ(L',', GetSystemThousandSeparator());
  EXPECT_EQ(L'.', GetSystemDecimalSeparator());
  setenv("LC_ALL", "", 1);  // empty: the next one counts
  EXPECT_EQ(L'.', GetSystemThousandSeparator());
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(L',', GetSystemThousandSeparator());
  EXPECT_EQ(L'.', GetSystemDecimalSeparator());
}

TEST_F(SeparatorsTest, LocaleTableForLocalesNotInstalled) {
  struct Case {
    const char* name;
    wchar_t thousands;
    wchar_t decimal;
  };
  for (const Case& c : {Case{"de_DE.UTF-8", L'.', L','}, Case{"es_ES", L'.', L','},
                        Case{"pt_BR.UTF-8", L'.', L','}, Case{"it_IT@euro", L'.', L','},
                        Case{"fr_FR.UTF-8", L' ', L','}, Case{"ru_RU.UTF-8", L' ', L','},
                        Case{"sv", L' ', L','}, Case{"en_GB.UTF-8", L',', L'.'},
                        Case{"ja_JP.UTF-8", L',', L'.'}, Case{"DE_de", L'.', L','}}) {
    setenv("LANG", c.name, 1);
    EXPECT_EQ(c.thousands, GetSystemThousandSeparator()) << c.name;
    EXPECT_EQ(c.decimal, GetSystemDecimalSeparator()) << c.name;
  }
}

// With a locale compiled for the test (when the machine can), the separators come from it,
// not from the table: Swiss German groups with U+2019 and has a decimal point; French groups
// with U+202F, which counts as the blank separator.
TEST_F(SeparatorsTest, InstalledLocale) {
  const std::string locpath = m_dir.Path("locales");
  ASSERT_EQ(0, mkdir(locpath.c_str(), 0755));
  const std::string cmd = "localedef -i de_CH -f UTF-8 '" + locpath +
                          "/de_CH.UTF-8' >/dev/null 2>&1 && localedef -i fr_FR -f UTF-8 '" +
                          locpath + "/fr_FR.UTF-8' >/dev/null 2>&1";
  if (system(cmd.c_str()) != 0) GTEST_SKIP() << "localedef cannot build the test locales";
  const LeakCheckPause pause;
  setenv("LOCPATH", locpath.c_str(), 1);
  setenv("LANG", "de_CH.UTF-8", 1);
  EXPECT_EQ(L'\u2019', GetSystemThousandSeparator());
  EXPECT_EQ(L'.', GetSystemDecimalSeparator());
  setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(L' ', GetSystemThousandSeparator());
  EXPECT_EQ(L',', GetSystemDecimalSeparator());
}

}  // namespace
