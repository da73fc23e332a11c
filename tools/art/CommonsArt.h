#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Art
{
struct Entry
{
    juce::String name;
    int frames; // 1 for a still image; strips stack their frames vertically
    std::function<juce::Image()> draw;
};

// Every image of the "Commons" archive.
std::vector<Entry> commonsEntries();
} // namespace Art
