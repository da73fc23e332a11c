/*
 * Fills each module's map from the processor's parameter numbers, and for the cabinets from
 * metadata keys, to the module's own numbers. The constructors do all the binding, so a lookup
 * needs no set-up call. The numbers are literals that must follow the row order of the table in
 * ProcessorParameters.cpp. Parameters in no range, such as 15 and 24 (the delay and reverb
 * positions), get no module number here.
 */
#include "processor/ProcessorParameterBindings.h"

#include "simulation/cabinet/CabSimulator.h"

namespace
{
// Binds application indices first..last to module indices from moduleFirst on.
void bindRange (Vantor::ParameterBinder& binder, int first, int last, int moduleFirst)
{
    // Both ends count: 5..9 from 0 binds 5 to 0 and 9 to 4.
    for (int i = first; i <= last; ++i)
        binder.bind (i, moduleFirst + (i - first));
}
} // namespace

TunerParameterBindings::TunerParameterBindings()
{
    bind (1, 0);
}

NoiseGateParameterBindings::NoiseGateParameterBindings()
{
    bind (2, 0);
    bind (3, 1);
}

DelayParameterBindings::DelayParameterBindings()
{
    bindRange (*this, 5, 9, 0);
    // Module numbers 5, 7 and 10 are left out, so a single range over 5..14 would put Delay Mix on
    // 5 instead of 6.
    bind (10, 6);
    bindRange (*this, 11, 12, 8);
    bindRange (*this, 13, 14, 11);
}

ReverbParameterBindings::ReverbParameterBindings()
{
    bind (16, 0);
    bindRange (*this, 17, 18, 2);
    bind (19, 9);
    bindRange (*this, 20, 23, 11);
}

OverdriveParameterBindings::OverdriveParameterBindings()
{
    bindRange (*this, 25, 26, 0);
    bindRange (*this, 31, 37, 6);
}

AmpSimAParameterBindings::AmpSimAParameterBindings()
{
    bindRange (*this, 27, 28, 4);
    bindRange (*this, 38, 124, 21);
}

AmpSimBParameterBindings::AmpSimBParameterBindings()
{
    bindRange (*this, 29, 30, 4);
    // Same row order as chain A, 87 rows later: 39 and 126, the two Amp 1 gains, both go to 22.
    bindRange (*this, 125, 211, 21);
}

CabSimAParameterBindings::CabSimAParameterBindings()
{
    bindRange (*this, 212, 213, 0);
    bindRange (*this, 237, 243, 2);
    bindRange (*this, 251, 252, 9);
    bindRange (*this, 255, 264, 11);
    bind (275, 21);
    bindKey ("InternalCabinetA", cabSimulatorInternalCabinetKey);
    bindKey ("IRPathA", cabSimulatorIRPathKey);
    bindKey ("AmpCabinetALocked", cabSimulatorAmpLockKey);
    bindKey ("InternalCabinetA2", cabSimulatorInternalCabinet2Key);
    bindKey ("IRPathA2", cabSimulatorIRPath2Key);
    bindKey ("CabsALinkDistance", cabSimulatorCabsLinkDistanceKey);
    bindKey ("CabsALinkHPF", cabSimulatorCabsLinkHPFKey);
    bindKey ("CabsALinkLPF", cabSimulatorCabsLinkLPFKey);
}

CabSimBParameterBindings::CabSimBParameterBindings()
{
    bindRange (*this, 214, 215, 0);
    bindRange (*this, 244, 250, 2);
    bindRange (*this, 253, 254, 9);
    bindRange (*this, 265, 274, 11);
    bind (276, 21);
    bindKey ("IRPathB", cabSimulatorIRPathKey);
    bindKey ("InternalCabinetB", cabSimulatorInternalCabinetKey);
    bindKey ("AmpCabinetBLocked", cabSimulatorAmpLockKey);
    bindKey ("InternalCabinetB2", cabSimulatorInternalCabinet2Key);
    bindKey ("IRPathB2", cabSimulatorIRPath2Key);
    bindKey ("CabsBLinkDistance", cabSimulatorCabsLinkDistanceKey);
    bindKey ("CabsBLinkHPF", cabSimulatorCabsLinkHPFKey);
    bindKey ("CabsBLinkLPF", cabSimulatorCabsLinkLPFKey);
}

EqualizerParameterBindings::EqualizerParameterBindings()
{
    bindRange (*this, 222, 224, 0);
    // Each target here is the parameter number less 222, so 225 goes to 3 and 227 to 5.
    bindRange (*this, 227, 228, 5);
    bindRange (*this, 225, 226, 3);
    bindRange (*this, 229, 234, 7);
}

FuzzParameterBindings::FuzzParameterBindings()
{
    // With the overdrive's targets and one amplifier chain's, these fill 0..107 without overlap.
    bindRange (*this, 277, 278, 2);
    bindRange (*this, 279, 286, 13);
}
