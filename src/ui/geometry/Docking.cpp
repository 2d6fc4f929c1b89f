#include "ui/geometry/Docking.h"

#include <algorithm>
#include <limits>

namespace docking {

namespace {
constexpr int kClearOfStrip = 5; // how far outside the docking strip a clamped bar stops

// The integer part; a fraction read from a damaged preferences file may give a value no int holds.
int integerPart(double v) {
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(v, lowest, highest));
}
} // namespace

bool docked(int extent, int dockAfterSize, int position, int thickness) {
    return extent - dockAfterSize < position + thickness;
}

double fraction(int position, int before, int extent) {
    return static_cast<double>(position - before) / static_cast<double>(extent - before);
}

double proportional(double fraction, int before, int extent) {
    return before + (extent - before) * fraction;
}

int proportionalPosition(double fraction, int before, int extent) {
    return integerPart(proportional(fraction, before, extent));
}

int farEdge(int extent, int thickness) {
    return extent - thickness;
}

int restoreClamp(double proportionalValue, int extent, int thickness, int dockAfterSize) {
    // The bar's thickness counts: a bar whose top lies outside the strip but whose bottom lies in it is
    // docked.
    if (proportionalValue + thickness > extent - dockAfterSize)
        return extent - thickness - (dockAfterSize + kClearOfStrip);
    return integerPart(proportionalValue);
}

int leastPosition(int wanted, int extent, int thickness, int dockAfterSize) {
    return std::max(0, std::min(wanted, extent - thickness - (dockAfterSize + kClearOfStrip)));
}

} // namespace docking
