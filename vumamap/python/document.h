// A map document as the Python module holds it: the thematic map with the lock that keeps one
// thread at a time in it (the library's rule), shared by the Python objects made of it, and
// the setting of a call as the command line's options name its parts.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "vumamap/render/page_layout.h"
#include "vumamap/render/scene.h"
#include "vumamap/theme/thematic_map.h"

namespace vuma::python {

// A call's setting parts as (option name without dashes, value text) pairs.
using Params = std::vector<std::pair<std::string, std::string>>;

struct PictureSetting {
  theme::Theme theme;
  theme::View view;
  theme::Style style;
  theme::Page page;
};

// The setting of the parameters, checked and completed as the command line does; raises
// theme::SettingError with the command line's reason (names without dashes).
PictureSetting ParsePictureSetting(const Params& params);

struct Session {
  theme::ThematicMap map;
  std::mutex mutex;
};

// The picture of a setting: made anew from the document for each format asked, so that a
// later call with another view does not change it.
class Picture {
 public:
  Picture(std::shared_ptr<Session> session, PictureSetting setting)
      : m_session(std::move(session)), m_setting(std::move(setting)) {}

  // The picture's bytes: "svg", "png" or "pdf". Locks the document.
  std::string Bytes(const std::string& format) const;
  // The note about the theme the legend cannot show (see theme::ThemeNote); empty: none.
  // Raises theme::SettingError for the style parts that only the scene checks (borders and
  // labels of a level, labels of values, the scale bar, the graticule), so that a picture
  // the map cannot take is refused when it is made, not when it is first drawn.
  std::string Note() const;

 private:
  std::shared_ptr<Session> m_session;
  PictureSetting m_setting;
};

// The areas of the setting's view, themed by its theme when the document has data, and the
// note about that theme. Needs the document's lock.
std::vector<CMapOb*> ApplySetting(Session& session, const PictureSetting& setting,
                                  std::string* note);

}  // namespace vuma::python
