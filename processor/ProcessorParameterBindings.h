#pragma once

#include "framework/ParameterBinder.h"

// The processor's maps from its parameter indices (and metadata keys) to each module's own. Filled
// by the constructors while the processor is built; read-only afterwards (lookups are
// allocation-free and may run on any thread).

class TunerParameterBindings : public Vantor::ParameterBinder
{
public:
    TunerParameterBindings();
};

// Kept for the views: the processor routes the gate parameters by hand.
class NoiseGateParameterBindings : public Vantor::ParameterBinder
{
public:
    NoiseGateParameterBindings();
};

class DelayParameterBindings : public Vantor::ParameterBinder
{
public:
    DelayParameterBindings();
};

class ReverbParameterBindings : public Vantor::ParameterBinder
{
public:
    ReverbParameterBindings();
};

class OverdriveParameterBindings : public Vantor::ParameterBinder
{
public:
    OverdriveParameterBindings();
};

class AmpSimAParameterBindings : public Vantor::ParameterBinder
{
public:
    AmpSimAParameterBindings();
};

class AmpSimBParameterBindings : public Vantor::ParameterBinder
{
public:
    AmpSimBParameterBindings();
};

class CabSimAParameterBindings : public Vantor::ParameterBinder
{
public:
    CabSimAParameterBindings();
};

class CabSimBParameterBindings : public Vantor::ParameterBinder
{
public:
    CabSimBParameterBindings();
};

class EqualizerParameterBindings : public Vantor::ParameterBinder
{
public:
    EqualizerParameterBindings();
};

class FuzzParameterBindings : public Vantor::ParameterBinder
{
public:
    FuzzParameterBindings();
};
