// Cutting rings at a meridian: the ring's longitudes made continuous, then the ring clipped to
// each 360-degree strip between copies of the meridian that it reaches, and moved back.
#include "vumamap/mapfiles/meridian_cut.h"

#include <algorithm>
#include <cmath>

namespace vuma {

namespace {

// The longitude x taken by whole turns into [from, from + 360).
double IntoTurn(double x, double from) {
  double u = std::fmod(x - from, 360.0);
  if (u < 0) u += 360.0;
  return from + u;
}

// The ring with its longitudes continuous (no step longer than 180 degrees); a ring that winds
// round a pole is closed over it.
LonLatRing Continuous(const LonLatRing& ring, double cut) {
  LonLatRing out;
  out.reserve(ring.size() + 2);
  double sumY = 0;
  for (const LonLat& p : ring) {
    double x = out.empty() ? IntoTurn(p.x, cut - 360.0) : p.x;
    if (!out.empty()) x = out.back().x + std::remainder(p.x - out.back().x, 360.0);
    out.push_back({x, p.y});
    sumY += p.y;
  }
  const LonLat first = out.front();
  const LonLat last = out.back();
  const double back = last.x + std::remainder(first.x - last.x, 360.0);
  if (std::fabs(back - first.x) > 180.0) {
    const double pole = sumY < 0 ? -90.0 : 90.0;
    out.push_back({back, first.y});
    out.push_back({back, pole});
    out.push_back({first.x, pole});
  }
  return out;
}

// The ring clipped to the half-plane where inside(p) holds; `cross` gives the point where the
// edge from a to b meets its border.
template <class Inside, class Cross>
LonLatRing Clip(const LonLatRing& ring, Inside inside, Cross cross) {
  LonLatRing out;
  if (ring.empty()) return out;
  LonLat prev = ring.back();
  bool prevIn = inside(prev);
  for (const LonLat& p : ring) {
    const bool in = inside(p);
    if (in != prevIn) out.push_back(cross(prev, p));
    if (in) out.push_back(p);
    prev = p;
    prevIn = in;
  }
  return out;
}

LonLat AtX(const LonLat& a, const LonLat& b, double x) {
  const double t = (x - a.x) / (b.x - a.x);
  return {x, a.y + t * (b.y - a.y)};
}

LonLat AtY(const LonLat& a, const LonLat& b, double y) {
  const double t = (y - a.y) / (b.y - a.y);
  return {a.x + t * (b.x - a.x), y};
}

double TwiceArea(const LonLatRing& ring) {
  double sum = 0;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    sum += ring[j].x * ring[i].y - ring[i].x * ring[j].y;
  return sum;
}

// A projection may put a point on its tear at either edge: points of a ring within
// [cut - 360, cut] that lie on the cut are taken a hair inside, on the ring's side.
LonLatRing OffTheCut(LonLatRing ring, double cut) {
  constexpr double kHair = 1e-9;  // degrees: a tenth of a millimetre
  for (LonLat& p : ring) {
    if (p.x == cut) p.x = cut - kHair;
    if (p.x == cut - 360.0) p.x = cut - 360.0 + kHair;
  }
  return ring;
}

}  // namespace

double OppositeMeridian(double centralMeridian) {
  const double central = IntoTurn(centralMeridian, -180.0);
  return (central == -180.0 ? 180.0 : central) + 180.0;
}

namespace {

// Whether the ring, as given, needs no cut: no step across the globe, and its longitudes lie
// between two turns of the cut (on them only where the projection draws them on its side).
bool NeedsNoCut(const LonLatRing& ring, double cut, double maxLatitude) {
  double minX = INFINITY;
  double maxX = -INFINITY;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const LonLat& p = ring[i];
    if (std::fabs(p.y) > maxLatitude) return false;
    if (std::fabs(p.x - ring[(i + 1) % ring.size()].x) > 180.0) return false;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  if (minX >= cut - 360.0 && maxX <= cut) return true;
  const double below = IntoTurn(minX, cut - 360.0);  // minX's offset past a turn of the cut
  return below > cut - 360.0 && below + (maxX - minX) < cut;
}

}  // namespace

std::vector<LonLatRing> CutAtMeridian(const LonLatRing& ring, double cut, double maxLatitude) {
  if (ring.size() < 3) return {ring};
  if (NeedsNoCut(ring, cut, maxLatitude)) return {OffTheCut(ring, cut)};

  LonLatRing whole = Continuous(ring, cut);
  if (maxLatitude < 90.0) {
    whole = Clip(whole, [&](const LonLat& p) { return p.y <= maxLatitude; },
                 [&](const LonLat& a, const LonLat& b) { return AtY(a, b, maxLatitude); });
    whole = Clip(whole, [&](const LonLat& p) { return p.y >= -maxLatitude; },
                 [&](const LonLat& a, const LonLat& b) { return AtY(a, b, -maxLatitude); });
  }
  double minX = INFINITY;
  double maxX = -INFINITY;
  for (const LonLat& p : whole) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  std::vector<LonLatRing> pieces;
  if (whole.size() < 3) return pieces;
  for (double turn = std::floor((minX - cut) / 360.0) + 1; cut + 360.0 * (turn - 1) < maxX;
       ++turn) {
    const double hi = cut + 360.0 * turn;
    const double lo = hi - 360.0;
    LonLatRing piece = Clip(whole, [&](const LonLat& p) { return p.x >= lo; },
                            [&](const LonLat& a, const LonLat& b) { return AtX(a, b, lo); });
    piece = Clip(piece, [&](const LonLat& p) { return p.x <= hi; },
                 [&](const LonLat& a, const LonLat& b) { return AtX(a, b, hi); });
    if (piece.size() < 3 || TwiceArea(piece) == 0.0) continue;
    for (LonLat& p : piece) p.x -= 360.0 * turn;
    pieces.push_back(OffTheCut(piece, cut));
  }
  return pieces;
}

}  // namespace vuma
