// The import component, vumamap::import: maps and map data from the field's formats through
// GDAL. A host includes this one header: the import of a vector source, the join of a table to
// a map, and the writing of what they built.
#pragma once

#include "vumamap/import/feature_table.h"
#include "vumamap/import/import_errors.h"
#include "vumamap/import/import_outputs.h"
#include "vumamap/import/source_import.h"
#include "vumamap/import/table_join.h"
