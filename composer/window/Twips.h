// The one place where twips become pixels.
#pragma once

#include <windows.h>

namespace vestrel
{

// Converts twips (1/1440 inch) to pixels at a DPI: the DPI of the monitor the window is laid out for.
class Twips
{
  public:
    static constexpr int kTwipsPerInch = 1440;

    static int ToPixelsX(double twips, int dpi) { return Convert(twips, dpi); }
    static int ToPixelsY(double twips, int dpi) { return Convert(twips, dpi); }

    // A rectangle given by its left, top, width and height in twips, in pixels.
    static RECT ToPixelsRect(double left, double top, double width, double height, int dpi)
    {
        const int x = ToPixelsX(left, dpi);
        const int y = ToPixelsY(top, dpi);
        return RECT{x, y, x + ToPixelsX(width, dpi), y + ToPixelsY(height, dpi)};
    }

    // Half a pixel rounds away from zero, so 3255 twips at 144 DPI give 326 pixels.
    static int Convert(double twips, int dpi)
    {
        const double pixels = twips * dpi / kTwipsPerInch;
        return static_cast<int>(pixels < 0 ? pixels - 0.5 : pixels + 0.5);
    }
};

} // namespace vestrel
