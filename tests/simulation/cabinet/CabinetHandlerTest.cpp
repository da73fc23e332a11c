/*
 * Checks the shared catalogue of built-in cabinets: its order and categories, the correction
 * filter kept for each key, and that there is a single instance. The corrections are tested by
 * their effect, by convolving one with the grid response at a reference position and comparing the
 * spectrum with the original cabinet's. Each test reads the same process-wide handler and changes
 * nothing in it.
 */
#include "simulation/cabinet/CabinetHandler.h"

#include "effects/OouraFFTProcessor.h"
#include "simulation/cabinet/RadialIRPosition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

using Vantor::String;

// Keys count from 1 and indices from 0, so index 104 holds 'Cab 105' and 'Cab 106' must not be
// found.
TEST (CabinetHandler, HoldsTheCatalogueInOrder)
{
    const auto& handler = CabinetHandler::getInstance();
    const auto& irs = handler.getBuiltInIRs();
    ASSERT_EQ (irs.size(), 105);
    ASSERT_EQ (handler.getNumBuiltInIRs(), 105);
    EXPECT_EQ (handler.getKeyAt (0), String ("Cab 1"));
    EXPECT_EQ (handler.getKeyAt (104), String ("Cab 105"));
    const BuiltInIR* first = irs.findEntry ("Cab 1")->value;
    EXPECT_EQ (first->name, String ("Matching Amp 1"));
    EXPECT_EQ (first->category, String (""));
    EXPECT_EQ (first->numSamples, 2245);
    EXPECT_EQ (first->sampleRate, 44100.0f);
    EXPECT_EQ (irs.findEntry ("Cab 105")->value->category, String ("Additional Bass"));
    EXPECT_EQ (irs.findEntry ("Cab 55")->value->category, String ("Album Guitar"));
    EXPECT_EQ (irs.findEntry ("Cab 56")->value->category, String ("Album Bass"));

    // The empty category of 'Cab 1' is not listed. The others stand in the order of the cabinets
    // checked above: 55, 56, then 105.
    const auto& categories = handler.getCategories();
    ASSERT_EQ (categories.size(), 3);
    EXPECT_EQ (categories.getReference (0), String ("Album Guitar"));
    EXPECT_EQ (categories.getReference (1), String ("Album Bass"));
    EXPECT_EQ (categories.getReference (2), String ("Additional Bass"));

    // Walking the map's insertion order gives the keys in catalogue order.
    auto* node = irs.getList().getLastNode();
    // Starts at the last node and steps back while i counts down, so the node must be checked for
    // null before its key is read.
    for (int i = 104; i >= 0; --i, node = node->previous)
    {
        ASSERT_NE (node, nullptr);
        EXPECT_EQ (node->value->key, handler.getKeyAt (i));
    }
    EXPECT_EQ (handler.getCabinetIR ("Cab 106"), nullptr);
}

TEST (CabinetHandler, CorrectionsGiveBackEachCabinetAtTheReferencePosition)
{
    const auto& handler = CabinetHandler::getInstance();
    ASSERT_TRUE (handler.getInternalCabinetStatus().success);
    const auto* set = handler.getIRHandler();
    ASSERT_NE (set, nullptr);
    const int ns = set->ns;
    ASSERT_EQ (ns, 2048);

    Vantor::RadialIRPosition reference;
    // The corrections are relative to this position; blending the grid anywhere else would give a
    // different spectrum and fail the comparison.
    reference.locate (*set, -0.4f, 0.0f, 0.0f, 0.0f);
    std::vector<float> grid ((std::size_t) ns);
    reference.blend (*set, grid.data());

    // The transform is twice the grid length, and its ns + 1 bins are stored as real and imaginary
    // pairs, hence the buffers of 2 * ns + 2 values.
    Vantor::OouraFFTProcessor fft ((std::size_t) (2 * ns));
    for (const char* key : {"Cab 1", "Cab 3", "Cab 30", "Cab 70", "Cab 90"})
    {
        const float* correction = handler.getCabinetIR (key);
        ASSERT_NE (correction, nullptr) << key;
        const BuiltInIR* ir = handler.getBuiltInIRs().findEntry (key)->value;
        // Grid response then correction, against the cabinet cut to the grid length.
        std::vector<double> played ((std::size_t) (2 * ns + 2), 0.0), wanted ((std::size_t) (2 * ns + 2), 0.0);
        // Plain convolution with the inner bound cut so that n + k stays below ns. The result is
        // as long as the shortened cabinet it is compared with.
        for (int n = 0; n < ns; ++n)
            for (int k = 0; k < ns - n; ++k)
                played[(std::size_t) (n + k)] += double (grid[(std::size_t) n]) * correction[k];
        // 'Cab 1' has 2245 samples, so its last 197 are left out here.
        for (int n = 0; n < std::min (ns, ir->numSamples); ++n)
            wanted[(std::size_t) n] = ir->samples[n];
        fft.forwardTransformInPlace (played.data());
        fft.forwardTransformInPlace (wanted.data());
        // Compare smoothed magnitudes over the band a cabinet plays (octave-wide bands, 80 Hz - 8 kHz).
        for (double lo = 80.0; lo < 8000.0; lo *= 2.0)
        {
            // Sums of magnitudes over one octave. The starts run 80, 160 and so on up to 5120 Hz,
            // and bins are 44100 / 4096 = 10.8 Hz apart, so even the lowest band holds 7 bins.
            double a = 0, b = 0;
            for (int bin = 0; bin <= ns; ++bin)
            {
                const double f = 44100.0 * bin / (2.0 * ns);
                if (f < lo || f >= 2 * lo)
                    continue;
                a += std::hypot (played[(std::size_t) (2 * bin)], played[(std::size_t) (2 * bin + 1)]);
                b += std::hypot (wanted[(std::size_t) (2 * bin)], wanted[(std::size_t) (2 * bin + 1)]);
            }
            EXPECT_NEAR (20.0 * std::log10 (a / b), 0.0, 1.5) << key << " band from " << lo << " Hz";
        }
    }
}

TEST (CabinetHandler, EveryKeyHasACorrectionOfTheGridLength)
{
    const auto& handler = CabinetHandler::getInstance();
    const int ns = handler.getIRHandler()->ns;
    for (int i = 0; i < handler.getNumBuiltInIRs(); ++i)
    {
        const float* correction = handler.getCabinetIR (handler.getKeyAt (i));
        ASSERT_NE (correction, nullptr);
        double energy = 0;
        for (int n = 0; n < ns; ++n)
        {
            ASSERT_TRUE (std::isfinite (correction[n]));
            energy += double (correction[n]) * correction[n];
        }
        // An all-zero correction would pass the finite check, yet silence its cabinet.
        EXPECT_GT (energy, 0.0) << i;
    }
}

// Both threads may be first to ask, and each writes only its own slot. The call after the joins
// must return that same object.
TEST (CabinetHandler, ConcurrentFirstCallsShareOneCatalogueThread)
{
    const CabinetHandler* seen[2] = {};
    std::thread a ([&] { seen[0] = &CabinetHandler::getInstance(); });
    std::thread b ([&] { seen[1] = &CabinetHandler::getInstance(); });
    a.join();
    b.join();
    EXPECT_EQ (seen[0], seen[1]);
    EXPECT_EQ (seen[0], &CabinetHandler::getInstance());
}
