// A theme as hosts write it: the words for the calculations and classification methods, and
// the checks that relate a theme's parts to each other (a second variable needs a
// calculation, user bounds need the bounds method, one colour per interval, ...). The command
// line and the browser viewer read the same words and make the same checks; the methods' come
// from the method table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vumamap/theme/thematic_map.h"

namespace vuma::theme {

// "percent-change", "percent", "ratio", "difference" to 0..3; nothing for other text.
VUMAMAP_API std::optional<int> ParseCalc(const std::string& text);
// The word of calculation 0..3; empty for another number.
VUMAMAP_API std::string CalcWord(int calc);
// The words of the calculations, for help and error texts (the methods: MethodNames).
VUMAMAP_API std::vector<std::string> CalcWords();
// Words joined as "a, b, c or d".
VUMAMAP_API std::string OrList(const std::vector<std::string>& words);

// A whole number from lo to hi written in text; raises SettingError naming `name`.
VUMAMAP_API int ParseWhole(const std::string& name, const std::string& text, int lo, int hi);
// A number written in text (a leading '+' allowed); raises SettingError naming `name`.
VUMAMAP_API double ParseNumber(const std::string& name, const std::string& text);
// "#RRGGBB" to a colour; raises SettingError naming `name`.
VUMAMAP_API COLORREF ParseColorText(const std::string& name, const std::string& text);

// Sets the part of a theme or view named `part` from its text: var, var2 (names or numbers
// from 1, kept as given), calc, intervals (1 to 7), method (a name or alias of the method
// table, kept as its name), a method's parameter (sd-step: a number), bounds (the breaks between the
// intervals, numbers separated by commas), scheme (0 to 5), colors (#RRGGBB separated by
// commas), palette (a standard palette's name, any case), center (a number), no-data-color,
// reverse (empty, "1" or "true"; "0" or "false"), level (0 to 7), zoom (codes, checked when
// the view is applied). Returns false for another part name. Raises SettingError naming
// `prefix` + part for text the part cannot take.
VUMAMAP_API bool SetSettingPart(Theme& theme, View& view, const std::string& part,
                                const std::string& value, const std::string& prefix);

// The part names SetSettingPart takes: the theme's, the display's (SetDisplayPart), every
// method parameter of the table, and the view's, in that order.
VUMAMAP_API std::vector<std::string> SettingPartNames();

// What to tell the user about a theme just applied that its legend cannot show: that no area
// at the draw level has a value, and at which levels the values are (followed by
// `levelHint`, the host's name for the draw level setting); or that there are fewer distinct
// values than intervals, or that a centre leaves fewer classes with values than intervals,
// or that the method made fewer classes than asked for (breaks that coincide or lie beyond
// the values). Empty when there is nothing to tell.
VUMAMAP_API std::string ThemeNote(int drawLevel, const ThemeFacts& facts,
                                  const std::string& levelHint);

// The palette a theme completed without a scheme, a palette or colours takes: ColorBrewer's
// sequential yellow-green-blue, light to dark, which reads in print, on screens and for most
// colour-blind readers. The library's legend keeps its own default scheme.
constexpr const char* kDefaultPalette = "YlGnBu";

// Checks a theme whose parts were set one by one and fills in what follows from them: with
// breaks and no interval count given, the count is one more than the breaks; with user
// colours and no count, the number of colours. A palette excludes user colours and a scheme
// given; a centre needs a diverging palette and a method that fits it; a method's parameter
// needs that method; a categorical method without colours takes kCategoryPalette. `prefix`
// goes before each part's name in the reasons ("--" on a command line). Otherwise, without a
// scheme given, a palette or colours, the theme takes kDefaultPalette. Raises SettingError
// with a one-line reason.
// Needs no loaded file.
// The palette of a categorical method unless the theme names colours: ColorBrewer's Set2.
constexpr const char* kCategoryPalette = "Set2";

VUMAMAP_API void CompleteTheme(Theme& theme, bool intervalsGiven, bool schemeGiven,
                               const std::string& prefix);

}  // namespace vuma::theme
