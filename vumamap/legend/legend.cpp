// CLegend: construction and assignment.
#include "vumamap/legend/legend.h"

VUMA_IMPLEMENT_DYNAMIC(CLegend, CObject)

CLegend::CLegend() = default;

CLegend::~CLegend() = default;
