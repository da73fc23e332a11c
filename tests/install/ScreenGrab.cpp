#include "tests/install/ScreenGrab.h"

// After JUCE: Xlib's macros (None, Bool, Status...) would clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
int shiftOf (unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
        mask >>= 1, ++shift;
    return shift;
}

juce::uint8 channel (unsigned long pixel, unsigned long mask)
{
    const unsigned long top = mask >> shiftOf (mask);
    return top == 0 ? 0 : (juce::uint8) (((pixel & mask) >> shiftOf (mask)) * 255 / top);
}
} // namespace

namespace VantorTest
{
juce::Image grabScreen (juce::Rectangle<int> area)
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};
    const int screen = DefaultScreen (display);
    area = area.getIntersection ({0, 0, DisplayWidth (display, screen), DisplayHeight (display, screen)});
    juce::Image image;
    if (!area.isEmpty())
        if (XImage* pixels = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                        (unsigned)area.getWidth(), (unsigned)area.getHeight(), AllPlanes, ZPixmap))
        {
            image = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                {
                    const unsigned long p = XGetPixel (pixels, x, y);
                    image.setPixelAt (x, y,
                                      juce::Colour (channel (p, pixels->red_mask), channel (p, pixels->green_mask),
                                                    channel (p, pixels->blue_mask)));
                }
            XDestroyImage (pixels);
        }
    XCloseDisplay (display);
    return image;
}
} // namespace VantorTest
