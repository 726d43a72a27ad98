// The document's setting and pictures.
#include "vumamap/python/document.h"

#include "vumamap/render/picture.h"
#include "vumamap/render/scene_detail.h"
#include "vumamap/theme/style_text.h"
#include "vumamap/theme/theme_text.h"

namespace vuma::python {

PictureSetting ParsePictureSetting(const Params& params) {
  PictureSetting s;
  std::vector<std::string> seen;
  for (const auto& [name, value] : params) {
    for (const std::string& earlier : seen) {
      if (earlier == name) throw theme::SettingError("setting '" + name + "' given twice");
    }
    seen.push_back(name);
    if (name == "refit") {
      s.view.refit = value.empty() || value == "1" || value == "true";
      continue;
    }
    if (!theme::SetSettingPart(s.theme, s.view, name, value, "") &&
        !theme::SetStylePart(s.style, s.page, name, value, ""))
      throw theme::SettingError("unknown setting '" + name + "'");
  }
  const auto given = [&](const char* name) {
    for (const std::string& n : seen) {
      if (n == name) return true;
    }
    return false;
  };
  theme::CompleteTheme(s.theme, given("intervals"), given("scheme"), "");
  return s;
}

std::vector<CMapOb*> ApplySetting(Session& session, const PictureSetting& setting,
                                  std::string* note) {
  theme::ThematicMap& map = session.map;
  theme::View view = setting.view;
  // Each picture is framed for its own view, as the command line's pictures are.
  view.fit = true;
  std::vector<CMapOb*> areas = map.ApplyView(view);
  if (map.HasData()) {
    const theme::ThemeFacts facts = map.ApplyTheme(setting.theme);
    if (note) *note = theme::ThemeNote(map.Map().GetDrawLevel(), facts, " (level=)");
  }
  return areas;
}

std::string Picture::Bytes(const std::string& format) const {
  render::PictureFormat f;
  if (format == "svg")
    f = render::PictureFormat::kSvg;
  else if (format == "png")
    f = render::PictureFormat::kPng;
  else if (format == "pdf")
    f = render::PictureFormat::kPdf;
  else
    throw theme::SettingError("a picture is svg, png or pdf, not '" + format + "'");
  std::lock_guard<std::mutex> lock(m_session->mutex);
  const std::vector<CMapOb*> areas = ApplySetting(*m_session, m_setting, nullptr);
  render::Scene scene = render::BuildScene(m_session->map, areas, m_setting.style);
  const render::PageLayout layout = render::LayoutPage(scene, m_setting.page);
  render::ApplyDetail(m_session->map, scene, layout, render::DetailPixels(m_setting.page, f));
  render::StringSink sink;
  render::RenderPicture(scene, layout, f, m_setting.page.dpi, sink);
  return sink.Bytes();
}

namespace {

// Whether the style has a part that BuildScene may refuse; a scene is built only for them.
bool SceneChecks(const theme::Style& style) {
  return style.borders >= 0 || style.labelLevel >= 0 ||
         style.labels == theme::LabelText::kValue || style.scaleBar || style.graticule > 0;
}

}  // namespace

std::string Picture::Note() const {
  std::lock_guard<std::mutex> lock(m_session->mutex);
  std::string note;
  const std::vector<CMapOb*> areas = ApplySetting(*m_session, m_setting, &note);
  if (SceneChecks(m_setting.style)) render::BuildScene(m_session->map, areas, m_setting.style);
  return note;
}

}  // namespace vuma::python
