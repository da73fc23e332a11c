#pragma once

#include "framework/MidiLearnRequest.h"

// Receives the learn requests of the editor's MIDI-aware controls (the application implements it).
// Called on the message thread.
class MidiLearnListener
{
public:
    virtual ~MidiLearnListener() = default;
    virtual void midiLearnRequested (MidiLearnRequest& request) = 0;
};
