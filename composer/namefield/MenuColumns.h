// How a long menu breaks into columns to fit the screen it opens on.
#pragma once

namespace vestrel
{

// The items of a menu laid out top to bottom in columns of equal length (the last may be shorter), as few
// columns as let every column fit the height available.
struct MenuColumns
{
    int columns = 1;
    int rows = 0; // items in each full column

    // For count items of itemHeight pixels each, in a menu whose frame takes frameHeight of availableHeight.
    static MenuColumns Fit(int count, int itemHeight, int frameHeight, int availableHeight);
    // Whether item index (from 0) starts a new column.
    bool StartsColumn(int index) const { return rows > 0 && index > 0 && index % rows == 0; }
};

} // namespace vestrel
