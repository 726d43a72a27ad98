// The reports of an import and of a join as text, one screen each.
#include <algorithm>
#include <cstdio>

#include "vumamap/import/source_import.h"
#include "vumamap/import/table_join.h"

namespace vuma::import {

namespace {

constexpr std::size_t kLabelWidth = 14;

void Line(std::string& text, const std::string& label, const std::string& value) {
  std::string padded = label;
  padded.resize(std::max(kLabelWidth, label.size() + 1), ' ');
  text += padded + value + "\n";
}

void TallyLine(std::string& text, const std::string& label, const Tally& tally,
               const std::string& after = std::string()) {
  if (tally.count > 0) Line(text, label, tally.Text() + after);
}

std::string Seconds(double seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f s", seconds);
  return buffer;
}

std::string Variables(const std::vector<std::string>& names, const std::vector<int>& decimals,
                      const std::vector<long long>& missing) {
  std::string text;
  for (std::size_t v = 0; v < names.size(); ++v) {
    text += (v ? ", " : "") + names[v] + " (" + std::to_string(decimals[v]) + " decimals";
    if (missing[v] > 0) text += ", " + std::to_string(missing[v]) + " missing";
    text += ")";
  }
  return text.empty() ? "none" : text;
}

std::string DelimiterName(char c) {
  switch (c) {
    case '\t':
      return "tab";
    case ',':
      return "comma";
    case ';':
      return "semicolon";
    case '|':
      return "bar";
    default:
      return std::string("'") + c + "'";
  }
}

}  // namespace

std::string Tally::Text() const {
  std::string text = std::to_string(count);
  for (std::size_t i = 0; i < examples.size(); ++i)
    text += (i ? "; " : " (e.g. ") + examples[i];
  if (!examples.empty()) text += count > static_cast<long long>(examples.size()) ? "; ...)" : ")";
  return text;
}

std::string ReportText(const ImportReport& r) {
  std::string text;
  std::string source = r.source + " (" + r.driver + "), layer " + r.layer;
  if (r.layers.size() > 1) {
    source += " of";
    for (std::size_t i = 0; i < r.layers.size(); ++i) source += (i ? ", " : " ") + r.layers[i];
  }
  Line(text, "source", source);
  Line(text, "features", std::to_string(r.features));
  std::string areas;
  for (std::size_t l = 0; l < r.levelNames.size(); ++l)
    areas += (l ? ", " : "") + r.levelNames[l] + " " + std::to_string(r.areasPerLevel[l]);
  Line(text, "areas", areas);
  std::string polygons = std::to_string(r.polygons) + " (" + std::to_string(r.holes) +
                         " holes), " + std::to_string(r.points) + " points";
  if (r.droppedPoints > 0) polygons += ", " + std::to_string(r.droppedPoints) + " repeated points dropped";
  Line(text, "polygons", polygons);
  TallyLine(text, "no geometry", r.withoutGeometry, ", skipped");
  TallyLine(text, "not polygons", r.notPolygons, ", skipped");
  const std::string reason =
      r.unreadableReason.empty() ? std::string() : " (the reader: " + r.unreadableReason + ")";
  TallyLine(text, "unreadable", r.unreadable, ", left out" + reason);
  TallyLine(text, "no code", r.withoutCode, ", each an area of its own, after the highest code");
  TallyLine(text, "invalid", r.invalid, ", kept");
  TallyLine(text, "rings dropped", r.droppedRings);
  TallyLine(text, "no rings", r.areasWithoutRings, ", areas kept without a drawn polygon");
  TallyLine(text, "disagreeing", r.conflictingValues, ", the first feature's values kept");
  for (const std::string& numbered : r.numberedLevels) Line(text, "codes", numbered);
  switch (r.coordinates) {
    case Coordinates::kLongLat:
      Line(text, "coordinates", r.crs + " -> " + r.targetCrs + " (LongLat=Yes)");
      break;
    case Coordinates::kKept:
      Line(text, "coordinates", r.crs + ", " + r.targetCrs + " (LongLat=No)");
      break;
    case Coordinates::kProjected:
      Line(text, "coordinates", r.crs + " -> " + r.targetCrs + " (LongLat=No)");
      break;
  }
  Line(text, "variables", Variables(r.variables, r.decimals, r.missing));
  for (const std::string& warning : r.warnings) Line(text, "GDAL says", warning);
  Line(text, "time", Seconds(r.seconds));
  return text;
}

std::string ReportText(const JoinReport& r) {
  std::string text;
  Line(text, "table", r.table + " (" + DelimiterName(r.delimiter) + " delimiter, decimal " +
                          (r.decimal == ',' ? "comma" : "point") + "), " +
                          std::to_string(r.rows) + " rows");
  Line(text, "map", r.map + ", areas at level " + std::to_string(r.level) +
                        (r.levelName.empty() ? std::string() : " (" + r.levelName + ")"));
  Line(text, "matched", std::to_string(r.matched) + " rows" +
                            (r.keyForm.empty() ? std::string() : ", by " + r.keyForm));
  TallyLine(text, "no accents", r.withoutAccents, " rows matched once accents were left aside");
  TallyLine(text, "near misses", r.nearMisses,
            " rows whose name differs from an area's only in punctuation, not joined");
  if (r.raggedRows > 0)
    Line(text, "ragged", std::to_string(r.raggedRows) +
                             " rows with more or fewer fields than the header line");
  TallyLine(text, "no area", r.unmatchedKeys, " rows, not joined");
  TallyLine(text, "empty key", r.emptyKeys, " rows, not joined");
  TallyLine(text, "duplicate", r.duplicateKeys, " rows, not joined");
  TallyLine(text, "ambiguous", r.ambiguousNames, " rows naming several areas, not joined");
  TallyLine(text, "no row", r.areasWithoutRow, " areas, their values missing");
  Line(text, "variables", Variables(r.variables, r.decimals, r.missing));
  for (std::size_t v = 0; v < r.badNumbers.size(); ++v)
    TallyLine(text, "not numbers", r.badNumbers[v], " in " + r.variables[v] + ", held missing");
  if (!r.otherColumns.empty()) {
    std::string columns;
    for (std::size_t i = 0; i < r.otherColumns.size(); ++i)
      columns += (i ? ", " : "") + r.otherColumns[i];
    Line(text, "not numeric", columns);
  }
  Line(text, "time", Seconds(r.seconds));
  return text;
}

}  // namespace vuma::import
