#include "namefield/MenuColumns.h"

#include <algorithm>

namespace vestrel
{

MenuColumns MenuColumns::Fit(int count, int itemHeight, int frameHeight, int availableHeight)
{
    MenuColumns layout;
    if (count <= 0)
        return layout;
    // A screen too small for even one item still gets one item a row, in as many columns as it takes.
    const int fit = itemHeight > 0 ? std::max(1, (availableHeight - frameHeight) / itemHeight) : count;
    layout.columns = (count + fit - 1) / fit;
    // The items spread evenly over those columns, so the columns are about as long as each other.
    layout.rows = (count + layout.columns - 1) / layout.columns;
    return layout;
}

} // namespace vestrel
