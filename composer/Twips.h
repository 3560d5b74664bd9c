// The one place where twips become pixels.
#pragma once

#include <windows.h>

namespace vestrel
{

// Converts twips (1/1440 inch) to pixels of the screen, at the screen's DPI.
class Twips
{
  public:
    static constexpr int kTwipsPerInch = 1440;

    static int ToPixelsX(double twips) { return Convert(twips, DpiX()); }
    static int ToPixelsY(double twips) { return Convert(twips, DpiY()); }

    // A rectangle given by its left, top, width and height in twips, in pixels.
    static RECT ToPixelsRect(double left, double top, double width, double height)
    {
        const int x = ToPixelsX(left);
        const int y = ToPixelsY(top);
        return RECT{x, y, x + ToPixelsX(width), y + ToPixelsY(height)};
    }

    // The screen's dots per inch, read once; a program declared DPI-aware sees the real value.
    static int DpiX() { return Screen().x; }
    static int DpiY() { return Screen().y; }

    // Half a pixel rounds away from zero, so 3255 twips at 144 DPI give 326 pixels.
    static int Convert(double twips, int dpi)
    {
        const double pixels = twips * dpi / kTwipsPerInch;
        return static_cast<int>(pixels < 0 ? pixels - 0.5 : pixels + 0.5);
    }

  private:
    static POINT Screen()
    {
        static const POINT dpi = [] {
            POINT value{96, 96};
            if (HDC screen = ::GetDC(nullptr))
            {
                value.x = ::GetDeviceCaps(screen, LOGPIXELSX);
                value.y = ::GetDeviceCaps(screen, LOGPIXELSY);
                ::ReleaseDC(nullptr, screen);
            }
            return value;
        }();
        return dpi;
    }
};

} // namespace vestrel
