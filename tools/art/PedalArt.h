#pragma once

#include "tools/art/CommonsArt.h"

namespace Art
{
// The pedal board's archives: each stomp box in its own colour and finish, with its knobs, switches
// and lamps drawn to sit on the printed skin at the panels' control centres.
std::vector<Entry> distortionEntries();
std::vector<Entry> delayEntries();
std::vector<Entry> reverbEntries();
std::vector<Entry> fuzzEntries();
// The channel-strip equaliser's archive.
std::vector<Entry> equaliserEntries();
// The images of the pedals that live in "Commons" (the stomp footswitch every pedal shares).
std::vector<Entry> pedalCommonsEntries();
} // namespace Art
