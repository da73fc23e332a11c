/*
 * Gives the program's stages ready-made laws and tube models to point at, instead of each building
 * its own. A tube model refers to its laws by address, so a stage that takes a model reaches the
 * grid and plate laws through it.
 */
#pragma once

#include "dsp-library/devices/CohenTriodeGridCurrentModel.h"
#include "dsp-library/devices/CohenTriodePlateCurrentModel.h"
#include "dsp-library/devices/KorenTriodePlateCurrentModel.h"
#include "dsp-library/devices/QuadraticToLinearTriodeGridCurrentModel.h"
#include "dsp-library/devices/ShockleyAntiparallelDiodesCurrentModel.h"
#include "dsp-library/devices/TriodeTubeModel.h"
#include "dsp-library/devices/VantorTriodePlateCurrentModel.h"
#include "dsp-library/devices/VectorizedQuadraticToLinearTriodeGridCurrentModel.h"
#include "dsp-library/devices/VectorizedTriodeTubeModel.h"
#include "dsp-library/devices/VectorizedVantorTriodePlateCurrentModelV2.h"
#include "dsp-library/devices/ZoelzerTriodeGridCurrentModel.h"

// The one process-wide set of constant device laws and tube models that every amplifier model
// shares. All are constant-initialised, so they are usable before main and from any thread.
namespace VantorLib
{
// The extern matters: a const object at namespace scope otherwise has internal linkage, and the
// definitions would not be visible to other source files.
extern const KorenTriodePlateCurrentModel korenTriodePlate;
extern const CohenTriodePlateCurrentModel cohenTriodePlate;
extern const ZoelzerTriodeGridCurrentModel zoelzerTriodeGrid;
extern const CohenTriodeGridCurrentModel cohenTriodeGrid;
extern const VantorTriodePlateCurrentModel vantorTriodePlate;
extern const VantorTriodePlateCurrentModel vantorTriodePlateHighMu;
extern const QuadraticToLinearTriodeGridCurrentModel quadraticToLinearTriodeGrid;

// These four share three grid and plate pairings: the ideal variant uses the same laws as
// triodeTubeVantor and differs only in its small trailing values.
extern const TriodeTubeModel triodeTubeKoren;
extern const TriodeTubeModel triodeTubeVantor;
extern const TriodeTubeModel triodeTubeVantorIdeal;
extern const TriodeTubeModel triodeTubeVantorHighMu;

extern const ShockleyAntiparallelDiodesCurrentModel shockleyDiodePair;
// Four-lane counterparts, in which the lanes all carry equal parameters.
extern const VectorizedVantorTriodePlateCurrentModelV2 vectorizedVantorTriodePlate;
extern const VectorizedQuadraticToLinearTriodeGridCurrentModel vectorizedQuadraticToLinearTriodeGrid;
extern const VectorizedTriodeTubeModel vectorizedTriodeTubeVantor;
} // namespace VantorLib
