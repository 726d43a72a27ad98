// The legend's intervals with bound texts that read as the numbers are: no class ending below
// its start, no two classes meeting at one text, no gap or overlap between the texts of
// adjacent classes, and every value of a class, at the decimals shown, within its class's
// texts. Calls the legend only.
#pragma once

class CLegend;

namespace vuma {

// The most decimals the legend takes on its own to make its texts sound.
constexpr int kMostReadableDecimals = 6;

// How many ways the legend's texts at `decimals` misstate its intervals (their current bounds
// and gathered values): 0 when they are sound.
int BoundTextFaults(const CLegend& legend, int decimals);

// UpdateIntervals at the legend's decimals; where its texts would not be sound there, at the
// fewest more decimals, up to kMostReadableDecimals, that make them sound (or, when none
// does, that misstate least), which the legend then keeps in m_iDecimals, so that its bound
// step follows them. A legend sound at its own decimals is left exactly as UpdateIntervals
// makes it.
void UpdateReadableIntervals(CLegend& legend);

}  // namespace vuma
