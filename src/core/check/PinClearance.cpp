#include "check/CutSimulator.h"

#include "check/SegmentToBox.h"
#include "util/CText.h"

#include <algorithm>

namespace torvelix::sim {

void CutSimulator::checkPins(const PlayedMove& m, int head, const Leg& leg, double radius)
{
    const double low = std::min(leg.z0, leg.z1);
    if (!(low < m_pinTop - kWoodTolerance))
        return;
    // The bit's reach about its path against the pin's square, a graze left out.
    const double reach = std::max(radius - kRapidGraze, 0.0);
    // Only the pins whose squares lie along the move's reach in Y are asked (the pins
    // sorted by their near edge); of those it meets, the first of the list is named.
    const double fromY = std::min(leg.y0, leg.y1) - reach - m_pinSpan - 0.001;
    const double toY = std::max(leg.y0, leg.y1) + reach;
    auto at = std::lower_bound(m_pinsByY.begin(), m_pinsByY.end(), fromY,
                               [&](size_t k, double y) { return m_stock.pins[k].minY < y; });
    size_t met = m_stock.pins.size();
    for (; at != m_pinsByY.end() && m_stock.pins[*at].minY < toY; ++at) {
        const StockPin& pin = m_stock.pins[*at];
        if (*at >= met || !(low < pin.top - kWoodTolerance))
            continue;
        if (std::max(leg.x0, leg.x1) + reach <= pin.minX || std::min(leg.x0, leg.x1) - reach >= pin.maxX
            || std::max(leg.y0, leg.y1) + reach <= pin.minY || std::min(leg.y0, leg.y1) - reach >= pin.maxY)
            continue;
        // The swept disc meets the square exactly when the path comes nearer to it
        // than the bit's radius.
        if (segmentToBox(leg.x0, leg.y0, leg.x1, leg.y1, pin.minX, pin.minY, pin.maxX, pin.maxY)
            >= std::max(reach, 0.001) - 1e-6)
            continue;
        met = *at;
    }
    if (met == m_stock.pins.size())
        return;
    const StockPin& pin = m_stock.pins[met];
    error(m.line, headOf(head), [&] {
        return CFormat("The %s's bit enters the pin at X %.3f Y %.3f at %s %.3f, below the pin's top at "
                       "%.3f.",
                       headName(head), pin.maxX, (pin.minY + pin.maxY) / 2.0, head == 0 ? "Z" : "W", low,
                       pin.top);
    }, moveOf(leg));
}

} // namespace torvelix::sim
