#pragma once

// The property suite every amplifier model joins. A model's test file adds one line:
//
//   VANTOR_AMP_MODEL_PROPERTIES (Uberschall, ampModelCase<VantorLib::Uberschall> ("Lead", {{1, 1.0f}}, {8, 9, 12}));
//
// (a name, the parameters that select the channel or mode under test, the knob indices to sweep),
// repeated per channel with more cases in the same line. The tests themselves are in
// AmpModelPropertiesTest.cpp and run the model through its library interface at 192 kHz (a 48 kHz
// host at 4x): silence settles to zero after the output coupling, sines at 0.1, 1 and 10 V stay
// finite and bounded, NaN and infinity do not survive a reset, a knob swept during a sine steps no
// more than the sine itself, block splits change nothing, and processing, reset and parameter
// changes never allocate.
#include "dsp-library/AudioProcessorLite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VantorTest
{
using AmpModel = VantorLib::AudioProcessorLite<double>;

struct AmpModelCase
{
    std::string name;
    std::function<std::unique_ptr<AmpModel> (float sampleRate)> make;
    // Applied after construction (record written, then setParameter), in order.
    std::vector<std::pair<std::int32_t, float>> setup;
    std::vector<std::int32_t> sweptKnobs;
    float sampleRate = 192000.0f;
    double settleSeconds = 1.0;     // silence before the rest output is checked
    double restTolerance = 1e-6;    // |output| once settled
    double outputBound = 100.0;     // |output| for any of the sines
};

template<typename Model>
AmpModelCase ampModelCase (std::string name, std::vector<std::pair<std::int32_t, float>> setup,
                           std::vector<std::int32_t> sweptKnobs)
{
    AmpModelCase c;
    c.name = std::move (name);
    c.make = [] (float rate) { return std::unique_ptr<AmpModel> (new Model (rate)); };
    c.setup = std::move (setup);
    c.sweptKnobs = std::move (sweptKnobs);
    return c;
}

// The caller's protocol of the model interface: the record first, then the notification.
inline void setAmpModelParameter (AmpModel& model, std::int32_t index, float value)
{
    model.parameters[index].value = value;
    model.setParameter (index, value);
}

class AmpModelProperties : public testing::TestWithParam<AmpModelCase>
{
protected:
    void SetUp() override
    {
        model = GetParam().make (GetParam().sampleRate);
        for (const auto& [index, value] : GetParam().setup)
            setAmpModelParameter (*model, index, value);
    }

    std::unique_ptr<AmpModel> model;
};

inline std::string ampModelCaseName (const testing::TestParamInfo<AmpModelCase>& info) { return info.param.name; }
} // namespace VantorTest

// The suite's name must be a plain identifier for gtest's token pasting, hence the using-declaration.
#define VANTOR_AMP_MODEL_PROPERTIES(prefix, ...)         \
    using ::VantorTest::AmpModelProperties;              \
    INSTANTIATE_TEST_SUITE_P (prefix, AmpModelProperties, \
                              ::testing::Values (__VA_ARGS__), ::VantorTest::ampModelCaseName)
