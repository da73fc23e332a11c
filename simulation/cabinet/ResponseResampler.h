#pragma once

namespace Vantor
{
/** Converts one short response between two sample rates at once, by band-limited interpolation:
    output m is the input's value at time m x from / to, read through a Kaiser-windowed sinc of 32
    zero crossings a side (cut-off 0.86 of the lower Nyquist frequency, about 140 dB stop band)
    taken from one table shared by the whole process. The output is scaled by nothing: callers
    apply their own gain.
    Real time: the first construction in a process builds the table (allocates); process is
    wait-free and allocation-free and may run on any thread. */
class ResponseResampler
{
public:
    ResponseResampler();

    /** out[m] for m < outLength from in[0..inLength), rates in Hz; a rate that is not positive
        gives silence. */
    void process (const float* in, int inLength, float* out, int outLength, double fromRate, double toRate) const noexcept;

    static constexpr int zeroCrossings = 32;
    static constexpr int tableStepsPerCrossing = 1024;
    static constexpr double cutoff = 0.86;

private:
    const double* table;
};
} // namespace Vantor
