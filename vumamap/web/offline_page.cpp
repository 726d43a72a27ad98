// The self-contained viewer page.
#include "vumamap/web/offline_page.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "vumamap/theme/area_codes.h"
#include "vumamap/theme/color_text.h"
#include "vumamap/render/scale_bar.h"
#include "vumamap/render/scene.h"
#include "vumamap/render/scene_detail.h"
#include "vumamap/theme/theme_text.h"
#include "vumamap/web/internal/map_json.h"
#include "vumamap/web/map_explorer.h"
#include "vumamap/web/page_assets.h"

namespace vuma::web {

namespace {

using internal::json;

struct ViewPlan {
  theme::View view;
  bool zoomTo = false;    // the view ZoomTo gives for its root
  const CMapOb* root = nullptr;
};

struct Choice {
  theme::Theme theme;
  std::string label;
};

// The setting's theme, then every other variable alone with the same classification.
std::vector<Choice> Choices(theme::ThematicMap& map, const theme::Theme& chosen) {
  if (!map.HasData()) return {{chosen, map.Map().GetName().ToUtf8()}};
  CVUMAData& data = map.Data();
  map.ApplyTheme(chosen);
  const int var1 = data.GetVar1Selected();
  const bool calc = !chosen.var2.empty();
  std::string label = data.GetVarName(var1).ToUtf8();
  if (calc)
    label += " and " + data.GetVarName(data.GetVar2Selected()).ToUtf8() + " (" +
             map.Map().GetCalcName(chosen.calc).ToUtf8() + ")";
  std::vector<Choice> choices = {{chosen, label}};
  for (int v = 0; v < data.GetNumVars(); ++v) {
    if (v == var1 && !calc) continue;
    theme::Theme theme = chosen;
    theme.var1 = std::to_string(v + 1);
    theme.var2.clear();
    theme.calc = -1;
    choices.push_back({theme, data.GetVarName(v).ToUtf8()});
  }
  return choices;
}

// The setting's view, and the ZoomTo view of the whole map and of every area with areas
// below it whose codes find it again.
std::vector<ViewPlan> Views(theme::ThematicMap& map, const theme::View& chosen) {
  CVUMAMap& doc = map.Map();
  map.ApplyView(chosen);
  std::vector<ViewPlan> views = {{chosen, false, doc.GetDrawRoot()}};
  doc.ZoomTo(&doc);
  views.push_back({theme::View{doc.GetDrawLevel(), std::string()}, true, &doc});
  std::vector<CMapOb*> pending;
  for (int i = doc.GetNumChildren(); i-- > 0;) pending.push_back(doc.GetChild(i));
  while (!pending.empty()) {
    CMapOb* node = pending.back();
    pending.pop_back();
    if (!node || node->GetNumChildren() == 0) continue;
    CMapOb* found = nullptr;
    if (doc.Find(node->GetArea(), found) && found == node)
      views.push_back({theme::View{-1, theme::CodesText(node->GetArea())}, true, node});
    for (int i = node->GetNumChildren(); i-- > 0;) pending.push_back(node->GetChild(i));
  }
  return views;
}

std::string ParentCodes(const CVUMAMap& doc, const CMapOb* root) {
  if (root == &doc) return std::string();
  const CMapOb* parent = root->GetParent();
  return parent && parent != &doc ? theme::CodesText(parent->GetArea()) : std::string();
}

// The rings (or lines) with each point after the first given as its step from the one before, which
// takes about half the digits of a ring simplified to its cell.
json InSteps(json rings) {
  for (json& ring : rings) {
    for (std::size_t i = ring.size(); i-- > 2;)
      ring[i] = ring[i].get<long long>() - ring[i - 2].get<long long>();
  }
  return rings;
}

void ReplaceOnce(std::string& text, const std::string& what, const std::string& with) {
  const auto at = text.find(what);
  if (at == std::string::npos) throw std::logic_error("the page has no '" + what + "'");
  text.replace(at, what.size(), with);
}

// The interval counts the page offers for a theme: every count, unless the user's bounds or
// colours fix it or the method decides it.
std::vector<int> IntervalCounts(const theme::Theme& theme) {
  const theme::ClassMethod& method = theme::MethodNamed(theme.method);
  if (method.userBreaks || !method.takesClasses || !theme.colors.empty()) return {theme.intervals};
  std::vector<int> counts;
  for (int n = 1; n <= CLegend::kMaxIntervals; ++n) counts.push_back(n);
  return counts;
}

// The legends of the view for the choice, one per interval count, and its title.
json ThemeJson(theme::ThematicMap& map, const Choice& choice, const theme::Style& style) {
  json legends = json::array();
  std::string title;
  COLORREF outline = 0;
  std::string legendTitle;
  for (int n : IntervalCounts(choice.theme)) {
    theme::Theme theme = choice.theme;
    theme.intervals = n;
    std::string note;
    if (map.HasData())
      note = theme::ThemeNote(map.Map().GetDrawLevel(), map.ApplyTheme(theme), "");
    theme::Style texts = style;  // the title and legend only: no labels of areas to place
    texts.labels = theme::LabelText::kNone;
    texts.borders = -1;
    texts.scaleBar.reset();  // nor areas to measure a scale on or lay lines over
    texts.graticule = 0;
    const render::Scene scene = render::BuildScene(map, {}, texts);
    title = scene.title;
    outline = scene.outline;
    legendTitle = scene.legendTitle;
    if (!map.HasData()) break;
    const CLegend& legend = map.Legend();
    legends.push_back({{"intervals", n},
                       {"note", note},
                       {"rows", internal::LegendJson(scene.legend)},
                       {"noDataColor",
                        theme::ColorHex(legend.m_aIntervals[CLegend::kNoDataEntry].m_color)}});
  }
  return {{"title", title},
          {"subtitle", style.subtitle},
          {"source", style.source},
          {"outline", theme::ColorHex(outline)},
          {"legendTitle", legendTitle},
          {"legends", std::move(legends)}};
}

// A view's plan with its zoom fitted around its own middle when the map allows it.
theme::View Fitted(const ViewPlan& plan, bool refit) {
  theme::View view = plan.view;
  if (refit && !view.zoom.empty()) view.fit = view.refit = true;
  return view;
}

// The scene of a view as render draws it. The setting's own view refuses a scale bar or a
// graticule that cannot be drawn, as render does; a view the page moves to is drawn without
// it then.
render::Scene ViewScene(theme::ThematicMap& map, const std::vector<CMapOb*>& drawn,
                        const theme::Style& style, double cell, bool own) {
  const std::shared_ptr<const SimplifiedRings> detail = map.Detail().At(map.Map(), cell);
  if (own || (!style.scaleBar && style.graticule <= 0))
    return render::BuildScene(map, drawn, style, detail);
  theme::Style without = style;
  without.scaleBar.reset();
  without.graticule = 0;
  render::Scene scene = render::BuildScene(map, drawn, without, detail);
  DrawingExtent extent;
  for (const render::SceneArea& a : scene.areas)
    for (const CPolygon* ring : a.rings) extent.Add(*ring);
  if (style.scaleBar) {
    try {
      scene.scaleBar = render::MeasureScale(map, extent, *style.scaleBar);
    } catch (const theme::SettingError&) {
      // No bar where one would mislead (an area of much of the world).
    }
  }
  if (style.graticule > 0 && !extent.Empty()) {
    try {
      scene.graticule = render::SceneGraticule(map, extent, style.graticule);
    } catch (const theme::SettingError&) {
      // No lines where they would be too many (a wider view than the setting's own).
    }
  }
  return scene;
}

// The view's drawing as the page draws it: each area's rings (dissolved outlines for areas
// drawn by the areas below them), the borders, the graticule, the labels and the scale bar,
// simplified to the view's cell. `own`: the setting's own view.
void AddDrawing(theme::ThematicMap& map, const Setting& setting, const std::vector<CMapOb*>& drawn,
                double cell, bool own, json& view, long long& points) {
  render::Scene scene =
      ViewScene(map, drawn, internal::ViewStyle(setting.style, map.Map()), cell, own);
  render::ApplyTolerance(map, scene, cell);
  json rings = json::array();
  for (const render::SceneArea& area : scene.areas)
    rings.push_back(InSteps(internal::AreaRingsJson(area, cell, points)));
  view["rings"] = std::move(rings);
  view["borders"] = InSteps(internal::BordersJson(scene, cell, points));
  view["borderWidth"] = scene.borderWidth;
  view["graticule"] = InSteps(internal::GraticuleJson(scene, cell, points));
  // Labels for the page's map at half the detail kept, its usual size.
  view["labels"] = internal::LabelsJson(scene, cell * 2);
  view["outlineWidth"] = scene.outlineWidth;
  view["background"] = theme::ColorHex(scene.background);
  view["scaleBar"] = internal::ScaleBarJson(scene);
}

}  // namespace

std::string OfflinePage(theme::ThematicMap& map, const Setting& setting, int width,
                        bool embed) {
  const int pixels = std::clamp(width, 10, internal::kMaxPixels / 2) * 2;
  // First: loading the map coordinates replaces the map.
  const bool refit = CanRefit(map);
  CVUMAMap& doc = map.Map();
  const std::vector<ViewPlan> plans = Views(map, setting.view);
  map.ApplyView(setting.view);
  const std::vector<Choice> choices = Choices(map, setting.theme);

  std::map<const CMapOb*, std::size_t> index;  // area -> its entry in `areas`
  std::vector<CMapOb*> order;
  long long points = 0;
  json views = json::array();
  for (const ViewPlan& plan : plans) {
    const std::vector<CMapOb*> drawn = map.ApplyView(Fitted(plan, refit));
    const double cell = internal::CellFor(drawn, pixels);
    json ids = json::array();
    for (CMapOb* area : drawn) {
      auto [it, fresh] = index.emplace(area, order.size());
      if (fresh) order.push_back(area);
      ids.push_back(it->second);
    }
    json themes = json::array();
    for (const Choice& choice : choices) themes.push_back(ThemeJson(map, choice, setting.style));
    json v = internal::ViewJson(doc);
    v["zoomTo"] = plan.zoomTo;
    v["parent"] = plan.root == &doc ? json(nullptr) : json(ParentCodes(doc, plan.root));
    v["extent"] = internal::ExtentJson(drawn);
    v["areas"] = std::move(ids);
    v["themes"] = std::move(themes);
    AddDrawing(map, setting, drawn, cell, &plan == &plans.front(), v, points);
    views.push_back(std::move(v));
  }

  json areas = json::array();
  for (const CMapOb* area : order) {
    areas.push_back({{"codes", theme::CodesText(area->GetArea())},
                     {"id", map.Identifier(*area)},
                     {"name", area->GetName().ToUtf8()},
                     {"sub", area->GetNumChildren() > 0}});
  }

  // Every area's value and its text, per choice; the page classifies the values by the
  // legends' lower bounds as the library does.
  json labels = json::array();
  json texts = json::array();
  json values = json::array();
  map.ApplyView(setting.view);
  for (const Choice& choice : choices) {
    json t = json::array();
    json v = json::array();
    if (map.HasData()) {
      map.ApplyTheme(choice.theme);
      const int selected = map.Data().GetSelected();
      for (CMapOb* area : order) {
        t.push_back(map.ValueOf(area));
        const CAreaData* rec = area->GetAreaData();
        const double value = rec ? rec->GetValue(selected) : NO_VALUE;
        v.push_back(value == NO_VALUE || !std::isfinite(value) ? json(nullptr) : json(value));
      }
    }
    labels.push_back(choice.label);
    texts.push_back(std::move(t));
    values.push_back(std::move(v));
  }

  json data;
  data["facts"] = internal::FactsJson(map);
  data["areas"] = std::move(areas);
  data["points"] = points;
  data["ringSteps"] = true;
  data["choices"] = {{"labels", std::move(labels)}, {"texts", std::move(texts)}, {"values", std::move(values)}};
  data["intervals"] = setting.theme.intervals;
  data["views"] = std::move(views);
  data["embed"] = embed;

  std::string page(FindPageAsset("/")->body);
  ReplaceOnce(page, "<link rel=\"stylesheet\" href=\"viewer.css\">",
              "<style>\n" + std::string(FindPageAsset("/viewer.css")->body) + "</style>");
  ReplaceOnce(page, "<script src=\"viewer.js\"></script>",
              "<script id=\"vumamap-data\" type=\"application/json\">" +
                  internal::ScriptSafe(data) + "</script>\n<script>\n" +
                  std::string(FindPageAsset("/viewer.js")->body) + "</script>");
  return page;
}

}  // namespace vuma::web
