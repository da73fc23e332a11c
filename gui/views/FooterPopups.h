#pragma once

// The footers' three pop-ups.
#include "gui/views/InputLevelListenerComponent.h"
#include "gui/views/MidiSettingsComponent.h"
#include "gui/views/TunerComponent.h"
