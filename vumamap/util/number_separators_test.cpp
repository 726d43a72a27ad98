#include "vumamap/util/number_separators.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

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
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = getenv(name);
      m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    char templ[] = "/tmp/separators_test.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(templ));
    m_dir = templ;
    setenv("HOME", m_dir.c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : m_saved) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    const std::string cmd = "rm -rf '" + m_dir + "'";
    ASSERT_EQ(0, system(cmd.c_str()));
  }

  void Write(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  // A profile named by VUMAMAP_PROFILE.
  void Profile(const std::string& text) {
    const std::string path = m_dir + "/profile.ini";
    Write(path, text);
    setenv("VUMAMAP_PROFILE", path.c_str(), 1);
  }

  std::string m_dir;
  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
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
  setenv("VUMAMAP_PROFILE", (m_dir + "/missing.ini").c_str(), 1);
  EXPECT_EQ(L'.', GetSystemThousandSeparator());
  EXPECT_EQ(L',', GetSystemDecimalSeparator());
}

TEST_F(SeparatorsTest, ProfileLocations) {
  // ~/.config/vumamap/win.ini without XDG_CONFIG_HOME.
  ASSERT_EQ(0, mkdir((m_dir + "/.config").c_str(), 0755));
  ASSERT_EQ(0, mkdir((m_dir + "/.config/vumamap").c_str(), 0755));
  Write(m_dir + "/.config/vumamap/win.ini", "[intl]\nsThousand=.\nsDecimal=,\n");
  EXPECT_EQ(L'.', GetSystemThousandSeparator());
  EXPECT_EQ(L',', GetSystemDecimalSeparator());
  // $XDG_CONFIG_HOME/vumamap/win.ini when set.
  ASSERT_EQ(0, mkdir((m_dir + "/xdg").c_str(), 0755));
  ASSERT_EQ(0, mkdir((m_dir + "/xdg/vumamap").c_str(), 0755));
  Write(m_dir + "/xdg/vumamap/win.ini", "[intl]\nsThousand='\nsDecimal=.\n");
  setenv("XDG_CONFIG_HOME", (m_dir + "/xdg").c_str(), 1);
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
  const std::string locpath = m_dir + "/locales";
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
