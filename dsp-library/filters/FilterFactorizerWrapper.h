#pragma once

#include "dsp-library/core/RequestServicer.h"
#include "dsp-library/filters/BilinearTransform.h"
#include "dsp-library/filters/FixedOrderPolynomial.h"
#include "dsp-library/filters/TBilinearFilterExtended.h"
#include "dsp-library/filters/TBiquadraticFilter.h"
#include "dsp-library/filters/TZeroOrderFilter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <utility>

namespace VantorLib
{
// Plays an owned parametric stage of order N as a cascade of first- and second-order sections formed
// from the roots of its analogue transfer function B(s) / A(s). A knob or rate change publishes the
// stage's analogue coefficients; the audio thread takes the newest record at its next processing call
// (never during a crossfade), factorises it into the idle section set, hands the playing sections'
// state over and, when a root magnitude moved by the threshold or more or the grouping changed,
// crossfades from the old set to the new one.
//
// Real time: construction allocates (section pools); processing, reset and the rebuild a change causes
// are wait-free and allocation-free on the audio thread. setParameter, publishCoefficients and
// setSampleRate are lock-free and may be called from several threads at once, the audio thread
// included: requests are combined, whichever caller finds the stage free applies every pending one, and
// nobody waits. The records cross threads through a triple buffer: the last publication wins and no
// record is read while it is written.
template<typename SampleType, typename Filter, int N>
class FilterFactorizerWrapper
{
public:
    static_assert (N >= 1 && N <= FixedOrderPolynomial<double, N>::maxOrder);
    static constexpr int order = N;
    static constexpr int numParameters = Filter::numParameters;

    using Section = TBaseFilter<SampleType>;
    using SectionPolynomial = FixedOrderPolynomial<double, 2>;

    // One published analogue transfer function, numerator first, with the rate to transform it at.
    struct CoefficientRecord
    {
        double numerator[N + 1]{};
        double denominator[N + 1]{};
        float sampleRate = 0.0f;
    };

    // filter must not be null. groupMode 1 / 0 picks the zero-to-pole matching (any other: none);
    // sortMode 0 ascending, 1 descending root magnitude (other: the finder's order); resetMode 1 starts
    // new sections cleared, 2 hands state over but clears the new set when a crossfade starts, other
    // values hand state over; fadeMode 0 never crossfades, 2 weighs the new set p / (9 - 8p), other
    // values linearly. The flag has no effect.
    FilterFactorizerWrapper (std::unique_ptr<Filter> stage, int groupModeToUse, int sortModeToUse, int resetModeToUse,
                             int fadeModeToUse, double fadeThresholdToUse, bool /*flag*/ = false)
        : filter (std::move (stage)), groupMode (groupModeToUse), sortMode (sortModeToUse), resetMode (resetModeToUse),
          fadeMode (fadeModeToUse), fadeThreshold (fadeThresholdToUse)
    {
        const float rate = filter->getSampleRate();
        fadeLength.store (std::max (1, (int)std::ceil ((double)rate * 10.0 / 1000.0)), std::memory_order_relaxed);
        storedRate.store (rate, std::memory_order_relaxed);
        zeroOrderSections[0].digitalNumerator[0] = 1.0;
        zeroOrderSections[1].digitalNumerator[0] = 1.0;
        std::fill (zeroPoleMap, zeroPoleMap + N, -1);
        std::fill (previousZeroPoleMap, previousZeroPoleMap + N, -1);
        for (auto& k : requestedKnobs)
            k.store (0.0f, std::memory_order_relaxed);
        factorize();
    }

    FilterFactorizerWrapper (const FilterFactorizerWrapper&) = delete;
    FilterFactorizerWrapper& operator= (const FilterFactorizerWrapper&) = delete;

    // The stage goes first, then the sections.
    virtual ~FilterFactorizerWrapper() { filter.reset(); }

    //==============================================================================================
    // Producer side: any thread.

    // Knob index of the stage, recomputed; published only when a coefficient changed (NaN always
    // counts as a change). An index outside the stage's knobs is ignored.
    void setParameter (int index, double value)
    {
        if (index < 0 || index >= numParameters)
            return;
        requestedKnobs[(size_t)index].store ((float)value, std::memory_order_relaxed);
        knobDirty[(size_t)index].store (true, std::memory_order_release);
        requestAndService();
    }

    // After the owner changed the stage directly (its fields, then computeCoefficients). The owner keeps
    // those changes and every producer call of this wrapper on one thread; the stage is then read and
    // written on that thread only, and its publication is done when this returns.
    void publishCoefficients()
    {
        publishRequested.store (true, std::memory_order_release);
        requestAndService();
    }

    // Passes the rate to the stage, rescales the crossfade length from its rounded value and always
    // publishes, so the sections are transformed again at the new rate.
    void setSampleRate (float rate)
    {
        requestedRate.store (rate, std::memory_order_relaxed);
        rateDirty.store (true, std::memory_order_release);
        requestAndService();
    }

    // Owner settings, also after construction (the equaliser's curved fade, the reactive power-amp
    // filters' long fade with cleared sections). Read by the audio thread at its next call.
    void setFadeMode (int mode) noexcept { fadeMode.store (mode, std::memory_order_relaxed); }
    void setResetMode (int mode) noexcept { resetMode.store (mode, std::memory_order_relaxed); }
    void setFadeLength (int samples) noexcept { fadeLength.store (std::max (1, samples), std::memory_order_relaxed); }

    int getFadeMode() const noexcept { return fadeMode.load (std::memory_order_relaxed); }
    int getResetMode() const noexcept { return resetMode.load (std::memory_order_relaxed); }
    int getFadeLength() const noexcept { return fadeLength.load (std::memory_order_relaxed); }
    // The rate the crossfade length belongs to.
    float getSampleRate() const noexcept { return storedRate.load (std::memory_order_relaxed); }

    // The stage, for reading its knobs or changing it directly (then publishCoefficients).
    Filter& getFilter() noexcept { return *filter; }
    const Filter& getFilter() const noexcept { return *filter; }

    //==============================================================================================
    // Audio thread.

    // Clears the playing sections' histories; a crossfade in progress goes on.
    void reset() noexcept
    {
        for (int i = 0; i < currentSectionCount; ++i)
            if (currentSections[i] != nullptr)
                currentSections[i]->reset();
    }

    SampleType processSample (SampleType x) noexcept
    {
        takePendingChange();
        if (!fading)
            return runSet (currentSections, currentSectionCount, x);

        if (fadePosition == 0.0 && resetMode.load (std::memory_order_relaxed) == 2)
            resetSet (currentSections, currentSectionCount);
        const SampleType n = runSet (currentSections, currentSectionCount, x);
        const SampleType o = runSet (otherSections, otherSectionCount, x);
        const double w = weight (fadePosition);
        advanceFade();
        if (fadePosition >= 1.0)
        {
            fading = false;
            fadePosition = 0.0;
        }
        return o * (1.0 - w) + n * w;
    }

    // in and out may be the same array. A count below 1 still takes a pending change.
    void processBlock (const SampleType* in, SampleType* out, int count) noexcept
    {
        takePendingChange();
        if (!fading)
        {
            if (count < 1)
                return;
            const int sets = std::max (1, currentSectionCount);
            if (runCascade (currentSections, sets, in, out, count))
                return;
            runBlock (currentSections[0], in, out, count);
            for (int s = 1; s < sets; ++s)
                runBlock (currentSections[s], out, out, count);
            return;
        }

        if (fadePosition == 0.0 && resetMode.load (std::memory_order_relaxed) == 2)
            resetSet (currentSections, currentSectionCount);
        for (int i = 0; i < count; ++i)
        {
            const SampleType x = in[i];
            const SampleType n = runSet (currentSections, currentSectionCount, x);
            const SampleType o = runSet (otherSections, otherSectionCount, x);
            const double w = weight (fadePosition);
            out[i] = o * (1.0 - w) + n * w;
            advanceFade();
            if (fadePosition >= 1.0)
            {
                // The rest of the block as processSample would run it: a set published during the
                // crossfade is taken at the next sample.
                fading = false;
                fadePosition = 0.0;
                if (i + 1 < count)
                    processBlock (in + i + 1, out + i + 1, count - i - 1);
                return;
            }
        }
    }

    //==============================================================================================
    // Inspection (audio thread, or any thread while nothing processes).

    int getCurrentSectionCount() const noexcept { return currentSectionCount; }
    int getOtherSectionCount() const noexcept { return otherSectionCount; }
    const Section* getCurrentSection (int i) const noexcept { return currentSections[i]; }
    const Section* getOtherSection (int i) const noexcept { return otherSections[i]; }
    bool isFading() const noexcept { return fading; }
    double getFadePosition() const noexcept { return fadePosition; }
    bool isChangePending() const noexcept
    {
        return (latestRecord.load (std::memory_order_acquire) & newRecordFlag) != 0;
    }
    const int* getZeroPoleMap() const noexcept { return zeroPoleMap; }
    const int* getPreviousZeroPoleMap() const noexcept { return previousZeroPoleMap; }
    const double* getZeroMagnitudes() const noexcept { return zeroMagnitudes; }
    const double* getPoleMagnitudes() const noexcept { return poleMagnitudes; }
    const CoefficientRecord& getCurrentRecord() const noexcept { return coefficientRecords[(size_t)currentRecord]; }

    //==============================================================================================
    // The grouping steps, run by the factorisation and the rebuild on the wrapper's own fields. Root
    // lists are (real, imaginary) pairs, a complex root directly followed by its conjugate; the first
    // dz (dp) pairs are the zeros (poles).

    // Matching of grouping mode 1; keeps the map it replaces in previousZeroPoleMap.
    void matchZerosToPoles (const double* zeros, const double* poles, int dz, int dp) noexcept
    {
        Marks marks;
        beginMatching (marks);
        for (int i = 0; i < dz; ++i)
        {
            if (marks.zero[i])
                continue;
            const int k = firstFreePole (marks, dp);
            if (k < 0)
                continue;
            const bool zeroComplex = isComplex (zeros, i), poleComplex = isComplex (poles, k);
            if (zeroComplex && i + 1 >= dz)
                continue;
            if (zeroComplex && poleComplex)
            {
                if (k + 1 < dp)
                {
                    match (marks, i, k);
                    match (marks, i + 1, k + 1);
                }
            }
            else if (zeroComplex)
            {
                int m = -1;
                for (int p = 0; p < dp && m < 0; ++p)
                    if (p != k && !marks.pole[p] && !isComplex (poles, p))
                        m = p;
                if (m >= 0)
                {
                    match (marks, i, k);
                    match (marks, i + 1, m);
                    continue;
                }
                for (int p = 0; p + 1 < dp && m < 0; ++p)
                    if (!marks.pole[p] && isComplex (poles, p))
                        m = p;
                if (m >= 0)
                {
                    match (marks, i, m);
                    match (marks, i + 1, m + 1);
                }
            }
            else if (poleComplex)
            {
                int m = -1;
                for (int z = 0; z < dz && m < 0; ++z)
                    if (z != i && !marks.zero[z] && !isComplex (zeros, z))
                        m = z;
                if (m >= 0 && k + 1 < dp)
                {
                    match (marks, i, k);
                    match (marks, m, k + 1);
                }
            }
            else
            {
                match (marks, i, k);
            }
        }
        matchLeftovers (marks, dz, dp);
    }

    // Matching of grouping mode 0: zero pairs to pole pairs of one kind, real zeros to real poles.
    void matchZerosToPolesByKind (const double* zeros, const double* poles, int dz, int dp) noexcept
    {
        Marks marks;
        beginMatching (marks);
        for (int i = 0; i < dz; ++i)
        {
            if (marks.zero[i])
                continue;
            if (isComplex (zeros, i))
            {
                if (i + 1 >= dz)
                    continue;
                for (int k = 0; k + 1 < dp; ++k)
                {
                    if (marks.pole[k] || marks.pole[k + 1])
                        continue;
                    const bool c0 = isComplex (poles, k), c1 = isComplex (poles, k + 1);
                    if (c0 == c1)
                    {
                        match (marks, i, k);
                        match (marks, i + 1, k + 1);
                        break;
                    }
                }
                continue;
            }
            for (int k = 0; k < dp; ++k)
            {
                if (marks.pole[k])
                    continue;
                if (isComplex (poles, k))
                {
                    if (i + 1 < dz && k + 1 < dp && !isComplex (zeros, i + 1) && !marks.zero[i + 1])
                    {
                        match (marks, i, k);
                        match (marks, i + 1, k + 1);
                        break;
                    }
                    continue;
                }
                match (marks, i, k);
                break;
            }
        }
        matchLeftovers (marks, dz, dp);
    }

    // The number of sections buildSectionPolynomials forms from the same lists and map.
    int countSections (const double* zeros, const double* poles, int dz, int dp) const noexcept
    {
        SectionPolynomial num[N], den[N];
        return walkSections (zeros, poles, dz, dp, num, den);
    }

    // Walks the poles in list order; each section's numerator holds the zeros matched to its poles.
    // A complex zero whose conjugate is not matched into the same section is left out, as are the
    // zeros that no pole took, so every section stays a real polynomial ratio.
    int buildSectionPolynomials (SectionPolynomial* num, SectionPolynomial* den, const double* zeros,
                                 const double* poles, int dz, int dp) const noexcept
    {
        return walkSections (zeros, poles, dz, dp, num, den);
    }

    // Fills otherSections from free pool objects (never one of the playing set), coefficients and
    // histories cleared, analogue polynomials loaded.
    void loadSections (const SectionPolynomial* num, const SectionPolynomial* den, int count) noexcept
    {
        std::fill (otherSections, otherSections + N, nullptr);
        bool firstTaken[2 * N]{}, secondTaken[secondPoolSize + 1]{};
        for (int i = 0; i < currentSectionCount; ++i)
        {
            for (int k = 0; k < 2 * N; ++k)
                if (currentSections[i] == &firstOrderSections[(size_t)k])
                    firstTaken[k] = true;
            for (int k = 0; k < secondPoolSize; ++k)
                if (currentSections[i] == &secondOrderSections[(size_t)k])
                    secondTaken[k] = true;
        }

        int loaded = 0;
        for (int j = 0; j < count && j < N; ++j)
        {
            Section* section = nullptr;
            if (!(den[j].coefficients[2] == 0.0))
            {
                for (int k = 0; k < secondPoolSize && section == nullptr; ++k)
                    if (!secondTaken[k])
                    {
                        secondTaken[k] = true;
                        section = &secondOrderSections[(size_t)k];
                    }
            }
            else
            {
                for (int k = 0; k < 2 * N && section == nullptr; ++k)
                    if (!firstTaken[k])
                    {
                        firstTaken[k] = true;
                        section = &firstOrderSections[(size_t)k];
                    }
            }
            if (section == nullptr)
                break;
            section->clearCoefficients();
            section->reset();
            const int numCount = std::min (section->order + 1, usedCoefficients (num[j]));
            const int denCount = std::min (section->order + 1, usedCoefficients (den[j]));
            for (int c = 0; c < numCount; ++c)
                section->analogNumerator[c] = num[j].coefficients[c];
            for (int c = 0; c < denCount; ++c)
                section->analogDenominator[c] = den[j].coefficients[c];
            otherSections[loaded++] = section;
        }
        otherSectionCount = loaded;
    }

    // Scales each section to a gain figure of 1, spreads the stage's overall factor over the sections
    // by order (the sign on the first) and transforms them at the current record's rate.
    void scaleAndTransformSections (Section* const* sections, int count) noexcept
    {
        if (count < 1)
            return;
        double n = 1.0, d = 1.0;
        for (int i = 0; i < count; ++i)
        {
            Section& s = *sections[i];
            double g = s.getGain();
            // A pole at s = 0 gives an infinite figure; such a section keeps its own scale.
            if (g == 0.0 || !std::isfinite (g))
                g = 1.0;
            const double r = 1.0 / g;
            for (int c = 0; c <= s.order; ++c)
                s.analogNumerator[c] = s.analogNumerator[c] * r;
            int lead = s.order;
            while (lead > 0 && s.analogNumerator[lead] == 0.0)
                --lead;
            n = n * s.analogNumerator[lead];
            d = d * s.analogDenominator[s.order];
        }

        const int dz = effectiveDegree (numerator.coefficients);
        const int dp = effectiveDegree (denominator.coefficients);
        const double b = numerator.coefficients[dz];
        const double a = denominator.coefficients[dp];
        const double k = (b / n) / (a / d);
        const double g = std::pow (std::fabs (k), 1.0 / (double)std::max (1, dp));
        const float rate = coefficientRecords[(size_t)currentRecord].sampleRate;

        for (int i = 0; i < count; ++i)
        {
            Section& s = *sections[i];
            double f = std::pow (g, (double)s.order);
            if (i == 0 && k < 0.0)
                f = -f;
            for (int c = 0; c <= s.order; ++c)
                s.analogNumerator[c] = s.analogNumerator[c] * f;
            bilinearTransform (rate, s.analogDenominator.get(), s.analogNumerator.get(), s.digitalDenominator.get(),
                               s.digitalNumerator.get(), s.order);
        }
    }

    // Hands the state of the old cascade to the new one, pairing sections in cascade order: same
    // orders copy, two first-order sections merge into a second-order one, a second-order section splits
    // into two first-order ones. May reorder the new cascade (its sections commute).
    static void handOverState (Section* const* oldSections, int oldCount, Section** newSections, int newCount) noexcept
    {
        bool used[N]{}, done[N]{};
        int restarts = 0;
        auto restart = [&]() noexcept
        {
            std::fill (used, used + N, false);
            std::fill (done, done + N, false);
            ++restarts;
        };
        // Each restart moves a first-order section earlier or a second-order one later, so they are
        // few; the cap only guards against a cascade that breaks that rule.
        const int maxRestarts = 4 * N * N;

        for (int p = 0; p < newCount; ++p)
        {
            int o = -1;
            for (int i = 0; i < oldCount && o < 0; ++i)
                if (!used[i])
                    o = i;
            if (o < 0 || done[p])
                continue;

            Section& np = *newSections[p];
            const Section& op = *oldSections[o];
            if (np.order == op.order)
            {
                np.copyStateFrom (op);
                used[o] = done[p] = true;
            }
            else if (np.order == 2 && op.order == 1)
            {
                int o2 = -1, o3 = -1;
                for (int i = o + 1; i < oldCount && o2 < 0; ++i)
                    if (!used[i] && oldSections[i]->order == 1)
                        o2 = i;
                if (o2 >= 0)
                {
                    copyHistory (op.inputHistory.get(), np.inputHistory.get());
                    copyHistory (oldSections[o2]->outputHistory.get(), np.outputHistory.get());
                    used[o] = used[o2] = done[p] = true;
                    continue;
                }
                for (int i = o + 1; i < oldCount && o3 < 0; ++i)
                    if (!used[i] && oldSections[i]->order == 2)
                        o3 = i;
                if (o3 < 0)
                    continue;
                np.copyStateFrom (*oldSections[o3]);
                used[o3] = done[p] = true;
                if (p + 1 < newCount && newSections[p + 1]->order != np.order && restarts < maxRestarts)
                {
                    std::swap (newSections[p], newSections[p + 1]);
                    restart();
                    p = -1;
                }
            }
            else if (np.order == 1 && op.order == 2)
            {
                int q = -1;
                for (int i = p + 1; i < newCount && q < 0; ++i)
                    if (!done[i] && newSections[i]->order == 1)
                        q = i;
                if (q < 0)
                    continue;
                splitSecondOrderState (op, np, *newSections[q]);
                used[o] = done[p] = done[q] = true;
                if (q != p + 1 && restarts < maxRestarts)
                {
                    std::rotate (newSections + p + 1, newSections + q, newSections + q + 1);
                    restart();
                    p = -1;
                }
            }
        }
    }

    // Splits a second-order section's state over two first-order ones (first f, then s): f takes its
    // input history, s its output history, and the signal between them is solved from both recursions.
    // When s's zero cancels f's pole the middle signal is undetermined and starts from zero.
    static void splitSecondOrderState (const Section& o, Section& f, Section& s) noexcept
    {
        const double x1 = o.inputHistory[1], x2 = o.inputHistory[2];
        const double y1 = o.outputHistory[1], y2 = o.outputHistory[2];
        f.inputHistory[1] = x1;
        f.inputHistory[2] = x2;
        s.outputHistory[1] = y1;
        s.outputHistory[2] = y2;

        const double p0 = f.digitalNumerator[0], p1 = f.digitalNumerator[1], a = f.digitalDenominator[1];
        const double r0 = s.digitalNumerator[0], r1 = s.digitalNumerator[1], c = s.digitalDenominator[1];
        const double u = p0 * x1 + p1 * x2;
        const double v = y1 + c * y2;
        const double det = a * r0 - r1;
        double m1 = (a * v - r1 * u) / det;
        double m2 = (r0 * u - v) / det;
        if (det == 0.0 || !std::isfinite (m1) || !std::isfinite (m2))
            m1 = m2 = 0.0;
        f.outputHistory[1] = s.inputHistory[1] = m1;
        f.outputHistory[2] = s.inputHistory[2] = m2;
    }

private:
    static constexpr int secondPoolSize = 2 * (N / 2);
    static constexpr int recordCount = 3;
    static constexpr int newRecordFlag = 4;
    static constexpr int recordIndexMask = 3;
    // Rounds of request handling per call before the rest is left to the next caller.

    struct Marks
    {
        bool zero[N]{};
        bool pole[N]{};
    };

    static bool isComplex (const double* list, int i) noexcept { return !(list[2 * i + 1] == 0.0); }

    static double magnitude (const double* list, int i) noexcept
    {
        const double re = list[2 * i], im = list[2 * i + 1];
        return std::sqrt (re * re + im * im);
    }

    // The highest index from N down to 1 with a coefficient other than exactly zero (NaN counts).
    static int effectiveDegree (const double* c) noexcept
    {
        for (int k = N; k >= 1; --k)
            if (!(c[k] == 0.0))
                return k;
        return 0;
    }

    static int usedCoefficients (const SectionPolynomial& p) noexcept
    {
        if (!(p.coefficients[2] == 0.0))
            return 3;
        if (!(p.coefficients[1] == 0.0))
            return 2;
        return 1;
    }

    static void copyHistory (const SampleType* from, SampleType* to) noexcept
    {
        to[1] = from[1];
        to[2] = from[2];
    }

    void beginMatching (Marks&) noexcept
    {
        if (!std::equal (zeroPoleMap, zeroPoleMap + N, previousZeroPoleMap))
            std::copy (zeroPoleMap, zeroPoleMap + N, previousZeroPoleMap);
        std::fill (zeroPoleMap, zeroPoleMap + N, -1);
    }

    void match (Marks& marks, int zero, int pole) noexcept
    {
        zeroPoleMap[zero] = pole;
        marks.zero[zero] = marks.pole[pole] = true;
    }

    static int firstFreePole (const Marks& marks, int dp) noexcept
    {
        for (int k = 0; k < dp; ++k)
            if (!marks.pole[k])
                return k;
        return -1;
    }

    void matchLeftovers (Marks& marks, int dz, int dp) noexcept
    {
        for (int i = 0; i < dz; ++i)
        {
            if (marks.zero[i])
                continue;
            const int k = firstFreePole (marks, dp);
            if (k >= 0)
                match (marks, i, k);
        }
    }

    int firstZeroMatchedTo (int pole, int dz) const noexcept
    {
        for (int z = 0; z < dz; ++z)
            if (zeroPoleMap[z] == pole)
                return z;
        return -1;
    }

    static void setOne (SectionPolynomial& p) noexcept
    {
        p.coefficients[0] = 1.0;
        p.coefficients[1] = p.coefficients[2] = 0.0;
    }

    static void setLinear (SectionPolynomial& p, const double* list, int r) noexcept
    {
        p.coefficients[0] = -list[2 * r];
        p.coefficients[1] = 1.0;
        p.coefficients[2] = 0.0;
    }

    // (s - r)(s - q) with the imaginary parts of its coefficients dropped.
    static void setQuadratic (SectionPolynomial& p, const double* rl, int r, const double* ql, int q) noexcept
    {
        const double rr = rl[2 * r], ri = rl[2 * r + 1], qr = ql[2 * q], qi = ql[2 * q + 1];
        p.coefficients[0] = rr * qr - ri * qi;
        p.coefficients[1] = -(rr + qr);
        p.coefficients[2] = 1.0;
    }

    static bool isConjugate (const double* list, int a, int b) noexcept
    {
        return list[2 * a] == list[2 * b] && list[2 * a + 1] == -list[2 * b + 1] && isComplex (list, a);
    }

    int walkSections (const double* zeros, const double* poles, int dz, int dp, SectionPolynomial* num,
                      SectionPolynomial* den) const noexcept
    {
        bool done[N]{};
        int j = 0;
        for (int i = 0; i < dp && j < N; ++i)
        {
            if (done[i])
                continue;
            setOne (num[j]);
            const int k = firstZeroMatchedTo (i, dz);
            if (isComplex (poles, i) && i + 1 < dp)
            {
                setQuadratic (den[j], poles, i, poles, i + 1);
                done[i] = done[i + 1] = true;
                const int m = firstZeroMatchedTo (i + 1, dz);
                if (k >= 0 && isComplex (zeros, k))
                {
                    if (m >= 0 && isConjugate (zeros, k, m))
                        setQuadratic (num[j], zeros, k, zeros, m);
                    else if (m >= 0 && !isComplex (zeros, m))
                        setLinear (num[j], zeros, m);
                }
                else if (k >= 0)
                {
                    if (m >= 0 && !isComplex (zeros, m))
                        setQuadratic (num[j], zeros, k, zeros, m);
                    else
                        setLinear (num[j], zeros, k);
                }
            }
            else
            {
                done[i] = true;
                den[j].coefficients[0] = -poles[2 * i];
                den[j].coefficients[1] = 1.0;
                den[j].coefficients[2] = 0.0;
                if (k >= 0 && isComplex (zeros, k))
                {
                    int g = -1;
                    for (int z = 0; z < dz; ++z)
                        if (isConjugate (zeros, z, k))
                            g = z;
                    const int q = g >= 0 ? zeroPoleMap[g] : -1;
                    if (q >= 0 && q < dp && q != i && !done[q] && !isComplex (poles, q))
                    {
                        setQuadratic (num[j], zeros, k, zeros, g);
                        setQuadratic (den[j], poles, i, poles, q);
                        done[q] = true;
                    }
                }
                else if (k >= 0)
                {
                    setLinear (num[j], zeros, k);
                }
            }
            ++j;
        }
        return j;
    }

    // Copies the record's polynomials into the working ones and finds, lists and sorts the roots.
    // Fails, touching nothing else, when a coefficient is not finite or the finder gives up.
    bool findSortedRoots (const CoefficientRecord& record, double* zeros, double* poles, int& dz, int& dp) noexcept
    {
        for (int k = 0; k <= N; ++k)
            if (!std::isfinite (record.numerator[k]) || !std::isfinite (record.denominator[k]))
                return false;

        FixedOrderPolynomial<double, N> num, den;
        std::copy (record.numerator, record.numerator + N + 1, num.coefficients);
        std::copy (record.denominator, record.denominator + N + 1, den.coefficients);
        const int zeroDegree = effectiveDegree (num.coefficients);
        const int poleDegree = effectiveDegree (den.coefficients);

        double rawZeros[2 * N]{}, rawPoles[2 * N]{};
        if (zeroDegree >= 1 && FixedOrderPolynomial<double, N>::rootsInto (num.coefficients, zeroDegree, rawZeros) < 0)
            return false;
        if (poleDegree >= 1 && FixedOrderPolynomial<double, N>::rootsInto (den.coefficients, poleDegree, rawPoles) < 0)
            return false;

        numerator = num;
        denominator = den;
        dz = zeroDegree;
        dp = poleDegree;
        std::fill (zeros, zeros + 2 * N, 0.0);
        std::fill (poles, poles + 2 * N, 0.0);
        std::copy (rawZeros, rawZeros + 2 * dz, zeros);
        std::copy (rawPoles, rawPoles + 2 * dp, poles);
        sortRoots (zeros, dz);
        sortRoots (poles, dp);
        return true;
    }

    // Exchange passes until none exchanges; equal magnitudes (and NaN) never move, so conjugate pairs
    // stay together and in order.
    void sortRoots (double* list, int count) const noexcept
    {
        if (count < 2 || (sortMode != 0 && sortMode != 1))
            return;
        for (bool exchanged = true; exchanged;)
        {
            exchanged = false;
            for (int i = 0; i + 1 < count; ++i)
            {
                const double a = magnitude (list, i), b = magnitude (list, i + 1);
                if (sortMode == 0 ? a > b : a < b)
                {
                    std::swap (list[2 * i], list[2 * i + 2]);
                    std::swap (list[2 * i + 1], list[2 * i + 3]);
                    exchanged = true;
                }
            }
        }
    }

    void runMatching (const double* zeros, const double* poles, int dz, int dp) noexcept
    {
        if (groupMode == 1)
            matchZerosToPoles (zeros, poles, dz, dp);
        else if (groupMode == 0)
            matchZerosToPolesByKind (zeros, poles, dz, dp);
    }

    // Groups, loads, scales and transforms the sorted roots into otherSections.
    void buildOtherSet (const double* zeros, const double* poles, int dz, int dp) noexcept
    {
        SectionPolynomial num[N], den[N];
        const int count = buildSectionPolynomials (num, den, zeros, poles, dz, dp);
        loadSections (num, den, count);
        scaleAndTransformSections (otherSections, otherSectionCount);
    }

    // The new set becomes the playing one; a set without sections plays a gain of B(0) / A(0).
    void exchangeSets() noexcept
    {
        std::swap (currentSections, otherSections);
        std::swap (currentSectionCount, otherSectionCount);
        if (currentSectionCount > 0)
            return;
        // The old set may itself be a gain still heard in a crossfade: take the other gain section.
        auto* gain = otherSections[0] == &zeroOrderSections[0] ? &zeroOrderSections[1] : &zeroOrderSections[0];
        const auto& record = coefficientRecords[(size_t)currentRecord];
        const double value = record.numerator[0] / record.denominator[0];
        gain->digitalNumerator[0] = std::isfinite (value) ? value : 0.0;
        currentSections[0] = gain;
    }

    void factorize() noexcept
    {
        for (auto& record : coefficientRecords)
        {
            std::copy (filter->analogNumerator, filter->analogNumerator + N + 1, record.numerator);
            std::copy (filter->analogDenominator, filter->analogDenominator + N + 1, record.denominator);
            record.sampleRate = filter->getSampleRate();
        }

        double zeros[2 * N], poles[2 * N];
        int dz = 0, dp = 0;
        if (!findSortedRoots (coefficientRecords[(size_t)currentRecord], zeros, poles, dz, dp))
        {
            // Nothing to fall back on yet: play the stage's DC gain until a usable publication.
            exchangeSets();
            return;
        }
        for (int i = 0; i < dz; ++i)
            zeroMagnitudes[i] = magnitude (zeros, i);
        for (int i = 0; i < dp; ++i)
            poleMagnitudes[i] = magnitude (poles, i);
        runMatching (zeros, poles, dz, dp);
        buildOtherSet (zeros, poles, dz, dp);
        exchangeSets();
    }

    // Largest change of the stored magnitudes against the new roots, which it then stores.
    static double movement (double* stored, const double* list, int count) noexcept
    {
        double largest = 0.0;
        for (int i = 0; i < count; ++i)
        {
            const double m = magnitude (list, i);
            const double d = std::fabs (stored[i] - m);
            if (d > largest)
                largest = d;
            stored[i] = m;
        }
        return largest;
    }

    // A failed root finding keeps the playing set and its history as they are.
    void rebuildSections() noexcept
    {
        double zeros[2 * N], poles[2 * N];
        int dz = 0, dp = 0;
        if (!findSortedRoots (coefficientRecords[(size_t)currentRecord], zeros, poles, dz, dp))
            return;

        const bool mayFade = fadeMode.load (std::memory_order_relaxed) != 0;
        const double zeroMove = movement (zeroMagnitudes, zeros, dz);
        const double poleMove = movement (poleMagnitudes, poles, dp);
        if (mayFade && (zeroMove >= fadeThreshold || poleMove >= fadeThreshold))
            fading = true;

        runMatching (zeros, poles, dz, dp);
        if (mayFade && !std::equal (zeroPoleMap, zeroPoleMap + N, previousZeroPoleMap))
            fading = true;

        buildOtherSet (zeros, poles, dz, dp);
        if (resetMode.load (std::memory_order_relaxed) != 1)
            handOverState (currentSections, currentSectionCount, otherSections, otherSectionCount);
        exchangeSets();
    }

    // The audio thread's side of the triple buffer; nothing is taken during a crossfade.
    void takePendingChange() noexcept
    {
        // Only requests a capped producer left behind: the audio thread must not apply a producer's
        // request in flight, as that producer goes on to change the stage directly once it returns.
        requests.serviceLeftover ([this] { applyRequests(); });
        if (fading || (latestRecord.load (std::memory_order_relaxed) & newRecordFlag) == 0)
            return;
        currentRecord = latestRecord.exchange (currentRecord, std::memory_order_acq_rel) & recordIndexMask;
        rebuildSections();
    }

    static SampleType tick (Section* s, SampleType x) noexcept
    {
        // The pools' own classes, called without a virtual dispatch.
        if (s->order == 2)
            return static_cast<TBiquadraticFilter<SampleType>*> (s)->TBiquadraticFilter<SampleType>::processSample (x);
        if (s->order == 1)
            return static_cast<TBilinearFilterExtended<SampleType>*> (s)
                ->TBilinearFilterExtended<SampleType>::processSample (x);
        return x * s->digitalNumerator[0];
    }

    static SampleType runSet (Section* const* set, int count, SampleType x) noexcept
    {
        if (count == 0)
            return tick (set[0], x);
        for (int i = 0; i < count; ++i)
            x = tick (set[i], x);
        return x;
    }

    // The sections' own recursions with coefficients and histories held in locals (the output array
    // could alias them otherwise); same operations in the same order, so bit-identical to processSample.
    static void runBlock (Section* s, const SampleType* in, SampleType* out, int count) noexcept
    {
        const SampleType* b = s->digitalNumerator.get();
        const SampleType* a = s->digitalDenominator.get();
        if (s->order == 0)
        {
            const SampleType gain = b[0];
            for (int i = 0; i < count; ++i)
                out[i] = in[i] * gain;
            return;
        }
        SampleType* xh = s->inputHistory.get();
        SampleType* yh = s->outputHistory.get();
        SampleType x1 = xh[1], x2 = xh[2], y1 = yh[1], y2 = yh[2];
        if (s->order == 2)
        {
            const SampleType b0 = b[0], b1 = b[1], b2 = b[2], a1 = a[1], a2 = a[2];
            for (int i = 0; i < count; ++i)
            {
                const SampleType x = in[i];
                const SampleType y = (((b1 * x1 + b0 * x) + b2 * x2) - a1 * y1) - a2 * y2;
                x2 = x1;
                x1 = x;
                y2 = y1;
                y1 = y;
                out[i] = y;
            }
        }
        else
        {
            const SampleType b0 = b[0], b1 = b[1], a1 = a[1];
            for (int i = 0; i < count; ++i)
            {
                const SampleType x = in[i];
                const SampleType y = (b0 * x + b1 * x1) - a1 * y1;
                x2 = x1;
                x1 = x;
                y2 = y1;
                y1 = y;
                out[i] = y;
            }
        }
        xh[1] = x1;
        xh[2] = x2;
        yh[1] = y1;
        yh[2] = y2;
    }

    // Up to four sections in one pass per sample: their recursions then overlap instead of each
    // section running alone over the block (a longer group's chain through the samples would outrun
    // what the processor can hold in flight). Each section computes as runBlock does, the same
    // operations in the same order: the same output.
    template<int S>
    static void runGroup (Section* const* set, const SampleType* in, SampleType* out, int count) noexcept
    {
        int order[S];
        SampleType b0[S], b1[S], b2[S], a1[S], a2[S], x1[S], x2[S], y1[S], y2[S];
        for (int k = 0; k < S; ++k)
        {
            const Section& q = *set[k];
            const SampleType* b = q.digitalNumerator.get();
            const SampleType* a = q.digitalDenominator.get();
            order[k] = q.order;
            b0[k] = b[0];
            b1[k] = q.order > 0 ? b[1] : SampleType (0);
            a1[k] = q.order > 0 ? a[1] : SampleType (0);
            b2[k] = q.order > 1 ? b[2] : SampleType (0);
            a2[k] = q.order > 1 ? a[2] : SampleType (0);
            const bool held = q.order > 0;
            x1[k] = held ? q.inputHistory.get()[1] : SampleType (0);
            x2[k] = held ? q.inputHistory.get()[2] : SampleType (0);
            y1[k] = held ? q.outputHistory.get()[1] : SampleType (0);
            y2[k] = held ? q.outputHistory.get()[2] : SampleType (0);
        }
        for (int i = 0; i < count; ++i)
        {
            SampleType x = in[i];
#pragma GCC unroll 4
            for (int k = 0; k < S; ++k)
            {
                SampleType y;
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
        for (int k = 0; k < S; ++k)
            if (order[k] > 0)
            {
                Section& q = *set[k];
                q.inputHistory.get()[1] = x1[k];
                q.inputHistory.get()[2] = x2[k];
                q.outputHistory.get()[1] = y1[k];
                q.outputHistory.get()[2] = y2[k];
            }
    }

    // runGroup for S first-order sections: no branch on the order, and the second histories taken once
    // before the last sample instead of moved at every one. The same operations in the same order.
    template<int S>
    static void runFirstOrderGroup (Section* const* set, const SampleType* in, SampleType* out, int count) noexcept
    {
        SampleType b0[S], b1[S], a1[S], x1[S], y1[S], x2[S], y2[S];
        for (int k = 0; k < S; ++k)
        {
            const Section& q = *set[k];
            b0[k] = q.digitalNumerator.get()[0];
            b1[k] = q.digitalNumerator.get()[1];
            a1[k] = q.digitalDenominator.get()[1];
            x1[k] = q.inputHistory.get()[1];
            y1[k] = q.outputHistory.get()[1];
            // Kept as they are when the block is empty.
            x2[k] = q.inputHistory.get()[2];
            y2[k] = q.outputHistory.get()[2];
        }
        const int last = count - 1;
        for (int i = 0; i <= last; ++i)
        {
            if (i == last)
                for (int k = 0; k < S; ++k)
                {
                    x2[k] = x1[k];
                    y2[k] = y1[k];
                }
            SampleType x = in[i];
#pragma GCC unroll 5
            for (int k = 0; k < S; ++k)
            {
                const SampleType y = (b0[k] * x + b1[k] * x1[k]) - a1[k] * y1[k];
                x1[k] = x;
                y1[k] = y;
                x = y;
            }
            out[i] = x;
        }
        for (int k = 0; k < S; ++k)
        {
            Section& q = *set[k];
            q.inputHistory.get()[1] = x1[k];
            q.inputHistory.get()[2] = x2[k];
            q.outputHistory.get()[1] = y1[k];
            q.outputHistory.get()[2] = y2[k];
        }
    }

    // False (nothing run) for a set of one section or of sections that are not all of order 0 to 2.
    static bool runCascade (Section* const* set, int sets, const SampleType* in, SampleType* out, int count) noexcept
    {
        if (sets < 2 || sets > N)
            return false;
        for (int k = 0; k < sets; ++k)
            if (set[k]->order < 0 || set[k]->order > 2 || (set[k]->order > 0 && set[k]->historyOrder < 2))
                return false;
        for (int at = 0; at < sets;)
        {
            const SampleType* from = at == 0 ? in : out;
            const int group = std::min (4, sets - at);
            int run = 0;
            while (at + run < sets && set[at + run]->order == 1)
                ++run;
            if (run >= group && group > 1)
            {
                // A run of first-order sections in passes of up to five (a pass of two or three
                // rather than one left over).
                const int length = run <= 5 ? run : run <= 8 ? (run + 1) / 2 : 5;
                runFirstOrderRun (set + at, length, from, out, count);
                at += length;
                continue;
            }
            switch (group)
            {
            case 1:
                runGroup<1> (set + at, from, out, count);
                break;
            case 2:
                runGroup<2> (set + at, from, out, count);
                break;
            case 3:
                runGroup<3> (set + at, from, out, count);
                break;
            default:
                runGroup<4> (set + at, from, out, count);
                break;
            }
            at += group;
        }
        return true;
    }

    static void runFirstOrderRun (Section* const* set, int length, const SampleType* in, SampleType* out,
                                  int count) noexcept
    {
        switch (length)
        {
        case 2:
            runFirstOrderGroup<2> (set, in, out, count);
            break;
        case 3:
            runFirstOrderGroup<3> (set, in, out, count);
            break;
        case 4:
            runFirstOrderGroup<4> (set, in, out, count);
            break;
        default:
            runFirstOrderGroup<5> (set, in, out, count);
            break;
        }
    }

    static void resetSet (Section* const* set, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            set[i]->reset();
    }

    double weight (double position) const noexcept
    {
        if (fadeMode.load (std::memory_order_relaxed) == 2)
            return position / (9.0 - 8.0 * position);
        return position;
    }

    void advanceFade() noexcept
    {
        fadePosition = std::min (1.0, fadePosition + 1.0 / (double)fadeLength.load (std::memory_order_relaxed));
    }

    //==============================================================================================
    // Producer side. Each request is stored first, then flagged; whoever holds the stage applies every
    // flagged request and, after letting go, looks again, so a request is never left behind by a
    // caller that found the stage taken. A caller that gives up after its rounds leaves the rest to
    // the audio thread's next call; a lone producer never does, so it alone touches the stage.

    void requestAndService() { requests.request ([this] { applyRequests(); }); }

    void applyRequests()
    {
        double before[2 * (N + 1)];
        std::copy (filter->analogNumerator, filter->analogNumerator + N + 1, before);
        std::copy (filter->analogDenominator, filter->analogDenominator + N + 1, before + N + 1);

        bool publish = publishRequested.exchange (false, std::memory_order_acquire);
        if (rateDirty.exchange (false, std::memory_order_acquire))
        {
            const float rate = requestedRate.load (std::memory_order_relaxed);
            const float oldRate = storedRate.load (std::memory_order_relaxed);
            filter->setSampleRate (rate);
            const int length = fadeLength.load (std::memory_order_relaxed);
            const double scaled = std::ceil ((double)length * 1000.0 / (double)oldRate * (double)rate / 1000.0);
            fadeLength.store (scaled >= 1.0 && scaled < 2.0e9 ? (int)scaled : 1, std::memory_order_relaxed);
            storedRate.store (rate, std::memory_order_relaxed);
            publish = true;
        }
        for (int i = 0; i < numParameters; ++i)
            if (knobDirty[(size_t)i].exchange (false, std::memory_order_acquire))
                filter->setParameter (i, requestedKnobs[(size_t)i].load (std::memory_order_relaxed), true);

        if (!publish)
        {
            bool same = true;
            for (int k = 0; k <= N && same; ++k)
                same = filter->analogNumerator[k] == before[k] && filter->analogDenominator[k] == before[N + 1 + k];
            if (same)
                return;
        }

        auto& record = coefficientRecords[(size_t)spareRecord];
        std::copy (filter->analogNumerator, filter->analogNumerator + N + 1, record.numerator);
        std::copy (filter->analogDenominator, filter->analogDenominator + N + 1, record.denominator);
        record.sampleRate = filter->getSampleRate();
        spareRecord = latestRecord.exchange (spareRecord | newRecordFlag, std::memory_order_acq_rel) & recordIndexMask;
    }

    //==============================================================================================
    std::unique_ptr<Filter> filter;

    // Audio thread (and the constructor).
    TZeroOrderFilter<SampleType> zeroOrderSections[2];
    std::array<TBilinearFilterExtended<SampleType>, 2 * N> firstOrderSections;
    std::array<TBiquadraticFilter<SampleType>, secondPoolSize> secondOrderSections;
    int currentSectionCount = 0;
    int otherSectionCount = 0;
    Section* currentSections[N]{};
    Section* otherSections[N]{};
    FixedOrderPolynomial<double, N> numerator, denominator;
    int zeroPoleMap[N];
    int previousZeroPoleMap[N];
    double zeroMagnitudes[N]{};
    double poleMagnitudes[N]{};
    bool fading = false;
    double fadePosition = 0.0;
    const int groupMode;
    const int sortMode;

    // Owner settings, read by the audio thread.
    std::atomic<int> resetMode;
    std::atomic<int> fadeMode;
    std::atomic<int> fadeLength{1};
    std::atomic<float> storedRate{0.0f};
    const double fadeThreshold;

    // Triple buffer: the audio thread owns currentRecord, the publisher (whoever holds the request service)
    // spareRecord; latestRecord is exchanged, with newRecordFlag while nothing took it.
    CoefficientRecord coefficientRecords[recordCount];
    int currentRecord = 0;
    std::atomic<int> latestRecord{1};
    int spareRecord = 2;

    // Requests from the producer threads.
    std::array<std::atomic<float>, (size_t)numParameters> requestedKnobs;
    std::array<std::atomic<bool>, (size_t)numParameters> knobDirty{};
    std::atomic<float> requestedRate{0.0f};
    std::atomic<bool> rateDirty{false};
    std::atomic<bool> publishRequested{false};
    RequestServicer requests;
};
} // namespace VantorLib
