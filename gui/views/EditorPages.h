#pragma once

// The editor's six page views.
#include "gui/views/AmpAViewComponent.h"
#include "gui/views/AmpBViewComponent.h"
#include "gui/views/CabViewComponent.h"
#include "gui/views/EqualizerViewComponent.h"
#include "gui/views/PedalsViewComponent.h"
