// The texts of the library's messages.
#include "vumamap/resources/internal/string_table.h"

#include <algorithm>
#include <iterator>

namespace {

struct Entry {
  unsigned int id;
  const wchar_t* text;
};

// Sorted by number.
constexpr Entry kStrings[] = {
    {IDS_BAD_COORDINATES, L"Bad coordinates at line %d"},
    {IDS_ERROR_AT_LINE, L"Error at line %d"},
    {IDS_BAD_AREA_STRUCTURE, L"Bad area structure at line %d"},
    {IDS_CANNOT_OPEN_MPC, L"Error: could not open compiled map file %s for reading"},
    {IDS_INVALID_MAP_FILE, L"'MapFile' parameter points to invalid file:  "},
    {IDS_LOADING_MAP, L"Loading map file ... please wait"},
    {IDS_NO_MAP_HEADING, L"Didn't find [MAP] section heading"},
    {IDS_MAP_NOT_LOADED, L"Map file not loaded."},
    {IDS_NO_AREA_LEVELS, L"No AreaLevels in map file"},
    {IDS_INVALID_HEADING, L"Invalid section heading at line %d:"},
    {IDS_UNRECOGNIZED_COMMAND, L"Unrecognized command at line %d:"},
    {IDS_MISSING_POLYGONS,
     L"WARNING:  .MAP file has GeoGroup(s) and/or GeoUnit(s) with no polygons"},
    {IDS_NO_DATA, L"<no data>"},
    {IDS_NOT_DATA_FILE, L"Not a valid Lumaro data file"},
    {IDS_SAME_SEPARATORS, L"%s parameter must not be the same as %s parameter"},
    {IDS_MISSING_STATEMENT, L"Missing %s statement"},
    {IDS_VERSION_QUESTION, L"Spec file version is not %s or %s; try to load it anyway?"},
    {IDS_NO_MAP_FILE, L"No Map File specified in Tamlo Map Data File"},
    {IDS_CANT_FIND_MAP, L"Can't find Tamlo Map File:  "},
    {IDS_INVALID_THOUSANDS, L"Invalid Thousands parameter"},
    {IDS_INVALID_DECIMAL, L"Invalid Decimal parameter"},
    {IDS_FEW_LEVEL_NAMES, L"Not enough area level names at line %d"},
    {IDS_FEW_VARIABLE_NAMES, L"Not enough variable names at line %d"},
    {IDS_LEVEL_VALUE_MISSING, L"Area Level value missing at line %d"},
    {IDS_AREA_NOT_FOUND, L"Area in .MDF not found in map file:\n\nName  =  "},
    {IDS_TOO_MANY_VALUES, L"Too many data values at line %d"},
    {IDS_FEW_VALUES, L"Not enough data values at line %d"},
    {IDS_CANNOT_OPEN_MAP, L"Cannot open map file "},
    {IDS_CANNOT_OPEN_MDF, L"Cannot open map data file "},
    {IDS_NO_FLOAT_COORDS, L"Cannot save .MPC file; no floating point coordinates loaded."},
    {IDS_CANNOT_CREATE_MPC, L"Cannot create compiled map file "},
    {IDS_NOT_NUMBERS,
     L"Values that are not numbers are held as missing: %d, the first at line %d, column %d "
     L"(%s): %s"},
    {IDS_NO_COLUMN_HEADER, L"No column header line after the [Data] heading at line %d"},
    {IDS_NO_FLOAT_COORDS_MAP, L"Cannot save map file; no floating point coordinates loaded."},
    {IDS_MAP_PATH_TOO_LONG, L" (its path is longer than the system allows)"},
    {IDS_MAP_OUTSIDE_FOLDER, L" (it lies outside the folder map files are read from)"},
};

const wchar_t* FindString(unsigned int id) {
  const auto* it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                    [](const Entry& e, unsigned int v) { return e.id < v; });
  return (it != std::end(kStrings) && it->id == id) ? it->text : nullptr;
}

constexpr AFX_RESOURCES kResources = {&FindString};

}  // namespace

namespace vuma {
HINSTANCE LibraryResources() { return &kResources; }
}  // namespace vuma
