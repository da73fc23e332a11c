#pragma once

#include <juce_core/juce_core.h>

#include <utility>

namespace VantorTest
{
// A test process's private folder, deleted when the process ends: CTest starts a process per test,
// and folders left behind pile up in the temporary directory run after run.
class RemovedAtExit
{
public:
    explicit RemovedAtExit (juce::File f) : folder (std::move (f)) {}
    ~RemovedAtExit() { folder.deleteRecursively(); }

    RemovedAtExit (const RemovedAtExit&) = delete;
    RemovedAtExit& operator= (const RemovedAtExit&) = delete;

private:
    juce::File folder;
};
} // namespace VantorTest
