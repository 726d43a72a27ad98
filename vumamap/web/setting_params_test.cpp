// A setting from a request's parameters: what is taken, and the reason for what is not.
#include "vumamap/web/setting_params.h"

#include <gtest/gtest.h>

namespace {

using vuma::web::Params;
using vuma::web::ParseSetting;

TEST(ParseSetting, TakesEveryPart) {
  const auto s = ParseSetting({{"var", "BIR79"}, {"var2", "2"}, {"calc", "ratio"},
                               {"method", "bounds"}, {"bounds", "-3e2, 0,+1.5"},
                               {"colors", "#ff0000,00FF00,#0000ff,#010101"},
                               {"no-data-color", "#010203"},
                               {"scheme", "3"}, {"reverse", "1"}, {"level", "2"},
                               {"zoom", "37 1"}, {"px", "500"}},
                              {"px"});
  EXPECT_EQ(s.theme.var1, "BIR79");
  EXPECT_EQ(s.theme.var2, "2");
  EXPECT_EQ(s.theme.calc, 2);
  EXPECT_EQ(s.theme.method, "bounds");
  EXPECT_EQ(s.theme.breaks, (std::vector<double>{-300, 0, 1.5}));
  EXPECT_EQ(s.theme.intervals, 4);  // one more than the breaks, as no count was given
  EXPECT_EQ(s.theme.colors, (std::vector<COLORREF>{0x0000FF, 0x00FF00, 0xFF0000, 0x010101}));
  EXPECT_EQ(s.theme.noDataColor, 0x030201u);
  EXPECT_EQ(s.theme.scheme, 3);
  EXPECT_TRUE(s.theme.reverse);
  EXPECT_EQ(s.view.level, 2);
  EXPECT_EQ(s.view.zoom, "37 1");
}

TEST(ParseSetting, TakesWhatThePageShowsBeyondTheTheme) {
  const auto s = ParseSetting({{"title", "Births"}, {"subtitle", "1974"}, {"source", "NC"},
                               {"legend-title", "Births per county"}, {"outline", "#808080"},
                               {"outline-width", "0.5"}, {"borders", "1"}, {"labels", "value"}},
                              {});
  EXPECT_EQ(s.style.title, "Births");
  EXPECT_EQ(s.style.subtitle, "1974");
  EXPECT_EQ(s.style.source, "NC");
  EXPECT_EQ(s.style.legendTitle, "Births per county");
  EXPECT_EQ(s.style.outline, COLORREF{0x808080});
  EXPECT_EQ(s.style.outlineWidth, 0.5);
  EXPECT_EQ(s.style.borders, 1);
  EXPECT_EQ(s.style.labels, vuma::theme::LabelText::kValue);
}

TEST(ParseSetting, TakesEveryNameItListsAndNoOther) {
  // Each name listed is taken (or its value refused with a reason), never unknown.
  for (const std::string& name : vuma::web::ParamNames()) {
    SCOPED_TRACE(name);
    try {
      ParseSetting({{name, "x"}}, {});
    } catch (const vuma::theme::SettingError& e) {
      EXPECT_EQ(std::string(e.what()).find("unknown parameter"), std::string::npos) << e.what();
    }
  }
  for (const char* page : {"width", "height", "dpi", "detail", "px"})
    EXPECT_THROW(ParseSetting({{page, "1"}}, {}), vuma::theme::SettingError) << page;
}

TEST(ParseSetting, TakesAPaletteCentredOnAValue) {
  const auto s = ParseSetting({{"palette", "rdbu"}, {"center", "-2.5"}, {"intervals", "4"}}, {});
  EXPECT_EQ(s.theme.palette, "rdbu");
  EXPECT_EQ(s.theme.center, -2.5);
  EXPECT_EQ(s.theme.intervals, 4);
}

TEST(ParseSetting, NothingGivenIsTheDefaultSetting) {
  const auto s = ParseSetting({}, {});
  EXPECT_EQ(s.theme.intervals, 5);
  EXPECT_EQ(s.theme.method, "counts");
  EXPECT_EQ(s.theme.calc, -1);
  EXPECT_FALSE(s.theme.reverse);
  EXPECT_EQ(s.view.level, -1);
  EXPECT_EQ(s.view.zoom, "");
}

TEST(ParseSetting, RefusesWhatDoesNotFitWithAReason) {
  const struct {
    Params params;
    const char* reason;
  } cases[] = {
      {{{"colour", "red"}}, "unknown parameter 'colour'"},
      {{{"px", "5"}}, "unknown parameter 'px'"},  // not an extra of this request
      // The page's size and detail are the browser's.
      {{{"width", "500"}}, "unknown parameter 'width'"},
      {{{"detail", "exact"}}, "unknown parameter 'detail'"},
      {{{"borders", "x"}}, "borders wants a whole number from 0 to 7, not 'x'"},
      {{{"intervals", "3"}, {"intervals", "4"}}, "parameter 'intervals' given twice"},
      {{{"intervals", "0"}}, "intervals wants a whole number from 1 to 7, not '0'"},
      {{{"intervals", "3x"}}, "intervals wants a whole number from 1 to 7, not '3x'"},
      {{{"scheme", "6"}}, "scheme wants a whole number from 0 to 5, not '6'"},
      {{{"level", "-1"}}, "level wants a whole number from 0 to 7, not '-1'"},
      {{{"method", "kmeans"}},
       "method wants counts, widths, bounds, jenks, quantile, stddev, pretty, headtail, "
       "maxbreaks, box, log or categories, not 'kmeans'"},
      {{{"calc", "sum"}, {"var2", "x"}},
       "calc wants percent-change, percent, ratio or difference, not 'sum'"},
      {{{"var2", "BIR74"}}, "var2 needs calc"},
      {{{"calc", "ratio"}}, "calc needs var2"},
      {{{"bounds", "1,2"}}, "bounds needs method bounds"},
      {{{"method", "bounds"}}, "method bounds needs bounds"},
      {{{"method", "bounds"}, {"bounds", "1,nan"}}, "bounds: a break must be a finite number"},
      {{{"method", "bounds"}, {"bounds", "1,inf"}}, "bounds: a break must be a finite number"},
      {{{"method", "bounds"}, {"bounds", "1,,2"}}, "bounds wants numbers, not ''"},
      {{{"method", "bounds"}, {"bounds", "2,1"}}, "bounds: breaks must increase, but 1 follows 2"},
      {{{"method", "bounds"}, {"bounds", "1,2"}, {"intervals", "4"}},
       "bounds: 4 intervals need 3 breaks between them, not 2"},
      {{{"method", "bounds"}, {"bounds", "1,2,3,4,5,6,7"}},
       "bounds gives 7 breaks; at most 6 divide the 7 intervals a legend holds"},
      {{{"colors", "#000001,#000002,#000003,#000004,#000005,#000006,#000007,#000008"}},
       "colors gives more than 7 colours"},
      {{{"colors", "#000001,#000002"}, {"intervals", "3"}}, "colors gives 2 colours for 3 intervals"},
      {{{"colors", "red"}}, "colors: a colour is written #RRGGBB, not 'red'"},
      {{{"palette", "Nope"}}, "palette: no palette 'Nope' (see 'vumamap palettes')"},
      {{{"palette", "Blues"}, {"scheme", "2"}}, "palette and scheme exclude each other"},
      {{{"palette", "Blues"}, {"colors", "#000001"}}, "palette and colors exclude each other"},
      {{{"center", "0"}, {"palette", "Blues"}},
       "center needs a diverging palette (see 'vumamap palettes')"},
      {{{"reverse", "yes"}}, "reverse wants 1 or 0, not 'yes'"},
      {{{"center", "nan"}, {"palette", "RdBu"}},
       "center wants a finite number no larger than 1e300, not 'nan'"},
      {{{"center", "inf"}, {"palette", "RdBu"}},
       "center wants a finite number no larger than 1e300, not 'inf'"},
      {{{"center", "-1e308"}, {"palette", "RdBu"}},
       "center wants a finite number no larger than 1e300, not '-1e308'"},
  };
  for (const auto& c : cases) {
    try {
      ParseSetting(c.params, {});
      ADD_FAILURE() << "taken: " << c.reason;
    } catch (const vuma::theme::SettingError& e) {
      EXPECT_EQ(std::string(e.what()), c.reason);
    }
  }
}

}  // namespace
