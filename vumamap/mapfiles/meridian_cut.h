// Rings of longitudes and latitudes cut at a meridian before they are projected: a projection
// tears the globe apart along the meridian opposite its central one, and a ring that runs
// across it would be drawn across the whole map. Also keeps rings within a band of latitudes,
// for a projection that does not reach the poles. Calls the standard library only.
#pragma once

#include <vector>

#include "vumamap/platform/api.h"

namespace vuma {

struct LonLat {
  double x;  // longitude, degrees
  double y;  // latitude, degrees
};
using LonLatRing = std::vector<LonLat>;

// The meridian where a projection around `centralMeridian` (degrees) tears the globe: the one
// opposite it, as the central one (taken into (-180, 180]) plus 180, so in (0, 360]. A
// projection takes the longitudes from the cut less 360 to the cut from its west edge to its
// east one.
VUMAMAP_API double OppositeMeridian(double centralMeridian);

// The pieces of `ring` (open: its last point is not its first again) on either side of the
// meridian `cut`, each with its longitudes within [cut - 360, cut], closed along the meridian
// where the ring was cut; a ring around a pole (its longitudes wind once round the globe) is
// closed over that pole. Latitudes beyond +-maxLatitude are cut off the same way. A ring that
// needs no cut (no point beyond a turn of the cut from the others) comes back as it was,
// alone; pieces of fewer than 3 points or without area are left out. Points on the cut are
// taken 1e-9 degrees inside, on their piece's side, since a projection may put a point on its
// tear at either edge. Linear in the ring's points times the number of times it winds round.
VUMAMAP_API std::vector<LonLatRing> CutAtMeridian(const LonLatRing& ring, double cut,
                                                  double maxLatitude = 90.0);

}  // namespace vuma
