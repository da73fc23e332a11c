#pragma once

#include "tools/art/EditorFrame.h"

#include <juce_graphics/juce_graphics.h>

namespace VantorTest
{
// The rows of a 1600 x 900 picture outside the page area (the preset bar's band above it, the
// footer's below) where it is not fully transparent, as "first-last" per band; empty when clear.
inline juce::String paintedFrameRows (const juce::Image& image)
{
    juce::StringArray rows;
    const auto add = [&] (int from, int to)
    {
        int first = -1, last = -1;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
        if (first >= 0)
            rows.add (juce::String (first) + "-" + juce::String (last));
    };
    add (0, Art::EditorFrame::pageArea.getY());
    add (Art::EditorFrame::pageArea.getBottom(), image.getHeight());
    return rows.joinIntoString (", ");
}
} // namespace VantorTest
