#pragma once

namespace VantorLib::LeadSectionsBlock
{
// A knob-dependent network's cascade of sections (FilterFactorizerWrapper, when it is neither fading
// nor has a change to take) over a block, two sections per pass with their memory in locals. The
// sections' own recursions, operation for operation (bit-identical to the wrapper's block path), but
// the chains of a pair overlap from one sample to the next instead of running one section after
// another. Anything else goes to the wrapper's own processBlock. The wrapper hands its sections out
// read-only; the model owns it and writes their memory back once per block.
namespace Detail
{
template<int Sections, typename Section>
inline void run (Section* const* set, const double* in, double* out, int count) noexcept
{
    int order[Sections];
    double b0[Sections], b1[Sections], b2[Sections], a1[Sections], a2[Sections];
    double x1[Sections], x2[Sections], y1[Sections], y2[Sections];
    for (int k = 0; k < Sections; ++k)
    {
        const Section* s = set[k];
        order[k] = s->order;
        const double* b = s->digitalNumerator.get();
        const double* a = s->digitalDenominator.get();
        b0[k] = b[0];
        b1[k] = order[k] >= 1 ? b[1] : 0.0;
        b2[k] = order[k] == 2 ? b[2] : 0.0;
        a1[k] = order[k] >= 1 ? a[1] : 0.0;
        a2[k] = order[k] == 2 ? a[2] : 0.0;
        if (order[k] >= 1)
        {
            x1[k] = s->inputHistory[1];
            x2[k] = s->inputHistory[2];
            y1[k] = s->outputHistory[1];
            y2[k] = s->outputHistory[2];
        }
        else
            x1[k] = x2[k] = y1[k] = y2[k] = 0.0;
    }
    for (int i = 0; i < count; ++i)
    {
        double x = in[i];
        for (int k = 0; k < Sections; ++k)
        {
            double y;
            if (order[k] == 2)
                y = (((b1[k] * x1[k] + b0[k] * x) + b2[k] * x2[k]) - a1[k] * y1[k]) - a2[k] * y2[k];
            else if (order[k] == 1)
                y = (b0[k] * x + b1[k] * x1[k]) - a1[k] * y1[k];
            else
            {
                x = x * b0[k];
                continue;
            }
            x2[k] = x1[k];
            x1[k] = x;
            y2[k] = y1[k];
            y1[k] = y;
            x = y;
        }
        out[i] = x;
    }
    for (int k = 0; k < Sections; ++k)
    {
        if (order[k] < 1)
            continue;
        Section* s = set[k];
        s->inputHistory[1] = x1[k];
        s->inputHistory[2] = x2[k];
        s->outputHistory[1] = y1[k];
        s->outputHistory[2] = y2[k];
    }
}
} // namespace Detail

constexpr int most = 8;

// The wrapper's playing sections in set and their count, or 0 when a block must go to the wrapper's
// own processBlock (a crossfade, a change to take, a section this path does not know).
template<typename Wrapper>
inline int playingSections (const Wrapper& wrapper, typename Wrapper::Section** set) noexcept
{
    using Section = typename Wrapper::Section;
    const int sections = wrapper.getCurrentSectionCount();
    if (sections < 1 || sections > most || wrapper.isFading() || wrapper.isChangePending())
        return 0;
    for (int k = 0; k < sections; ++k)
    {
        set[k] = const_cast<Section*> (wrapper.getCurrentSection (k));
        if (set[k]->order < 0 || set[k]->order > 2)
            return 0;
    }
    return sections;
}

template<typename Wrapper>
inline void run (Wrapper& wrapper, const double* in, double* out, int count) noexcept
{
    using Section = typename Wrapper::Section;
    Section* set[most];
    const int sections = count < 1 ? 0 : playingSections (wrapper, set);
    if (sections == 0)
    {
        wrapper.processBlock (in, out, count);
        return;
    }
    // Two sections per pass: their chains overlap, and a pass stays short enough for the next
    // samples to start while a sample still runs through it (a longer cascade per pass is slower).
    int k = 0;
    for (; k + 2 <= sections; k += 2)
    {
        Detail::run<2> (set + k, in, out, count);
        in = out;
    }
    if (k < sections)
        Detail::run<1> (set + k, in, out, count);
}
} // namespace VantorLib::LeadSectionsBlock
