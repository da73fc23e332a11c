#pragma once

namespace VantorLib
{
// The eleven circuit values of one pentode stage, in the order of the plain circuit arrays
// the stages take (volts, ohms, farads; 1e50 ohm for an absent branch).
struct PentodeStageCircuit
{
    static constexpr int size = 11;

    double plateSupply, screenSupply, gridResistance, screenResistance, plateLoad, cathodeResistance;
    double acPlateLoad, acCathodeResistance, millerCapacitance;
    double spare1, spare2; // carried, not read

    void copyTo (double* out) const noexcept
    {
        const double values[size] = {
            plateSupply, screenSupply,        gridResistance,    screenResistance, plateLoad, cathodeResistance,
            acPlateLoad, acCathodeResistance, millerCapacitance, spare1,           spare2};
        for (int i = 0; i < size; ++i)
            out[i] = values[i];
    }
};

// Both halves of a push-pull pair, push first: the 22 values of the coupled stages.
struct PushPullPentodeCircuit
{
    static constexpr int size = 2 * PentodeStageCircuit::size;

    PentodeStageCircuit push, pull;

    void copyTo (double* out) const noexcept
    {
        push.copyTo (out);
        pull.copyTo (out + PentodeStageCircuit::size);
    }
};
} // namespace VantorLib
