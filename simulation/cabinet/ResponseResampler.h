#pragma once

#include <vector>

namespace Vantor
{
/** Converts one short response between two sample rates at once, by band-limited interpolation:
    output m is the input's value at time m x from / to, read through a Kaiser-windowed sinc of 32
    zero crossings a side (cut-off 0.86 of the lower Nyquist frequency, about 140 dB stop band)
    taken from one table shared by the whole process. For a pair of rates prepared beforehand
    whose ratio reduces to at most maxPhases output phases the weights of every phase are
    computed once, and conversion is a plain dot product per output. The output is scaled by
    nothing: callers apply their own gain.
    Real time: the first construction in a process builds the table and prepare sizes the phase
    weights (both allocate); process is wait-free and allocation-free. */
class ResponseResampler
{
public:
    ResponseResampler();

    /** Computes the phase weights for converting fromRate to toRate (allocates). */
    void prepare (double fromRate, double toRate);

    /** out[m] for m < outLength from in[0..inLength), rates in Hz; a rate that is not positive
        gives silence. */
    void process (const float* in, int inLength, float* out, int outLength, double fromRate,
                  double toRate) const noexcept;

    static constexpr int zeroCrossings = 32;
    static constexpr int tableStepsPerCrossing = 1024;
    static constexpr double cutoff = 0.86;
    static constexpr long maxPhases = 1024;

private:
    double kernel (double distance) const noexcept;

    const double* table;
    // Prepared conversion: output m reads taps inputs from (m x down) / up - half + 1 with the
    // weights of phase (m x down) mod up.
    double preparedFrom = 0.0, preparedTo = 0.0;
    long up = 0, down = 0;
    int taps = 0, half = 0;
    std::vector<float> weights;
};
} // namespace Vantor
