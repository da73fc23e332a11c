#pragma once

#include "core/common/Variant.h"
#include "framework/MidiLearnListener.h"
#include "gui/controls/ConfigurableControl.h"

#include <cstdint>
#include <functional>

// What a control binds when it learns: a parameter index or a special-action id (0x10000 and up),
// the range the binding maps onto, extra data and whether it taps.
struct MidiLearnTarget
{
    std::int32_t id = -1;
    float minimum = 0.0f;
    float maximum = 1.0f;
    Vantor::Variant data;
    bool tap = false;
};

using PreLearnCallback = std::function<void (MidiLearnRequest&)>;

// A configurable control that offers "MIDI Learn - Preset" and "MIDI Learn - Global": choosing one
// hands a learn request for the control's target to the application's learn listener. The listener
// and the pre-learn callback are not owned and must outlive the control. Message thread only.
class MidiConfigurableControl : public ConfigurableControl
{
public:
    ~MidiConfigurableControl() override = default;

    // The first call with a listener adds the two learn items; later calls only replace the target.
    void setMidiLearnTarget (MidiLearnListener* listener, const MidiLearnTarget& target,
                             PreLearnCallback* preLearn = nullptr);

    const MidiLearnTarget& getMidiLearnTarget() const noexcept { return target; }
    // The actions of the two items (scope 0 preset, 1 global).
    void requestLearn (std::int32_t scope);

private:
    MidiLearnTarget target;
    MidiLearnListener* learnListener = nullptr;
    PreLearnCallback* preLearnCallback = nullptr;
};
