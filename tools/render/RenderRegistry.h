#pragma once

// The models the render tool plays the test phrase through. A model registers itself with one line
// in tools/render/models/<Model>Render.cpp:
//
//   VANTOR_RENDER_MODEL (Uberschall, {"uberschall", make, {{"clean", {{1, 0.0f}}}, {"lead", {{1, 1.0f}}}}});
//
// (the file stem of its WAVs, a factory, and per channel a name and the parameters that select it).
#include "dsp-library/AudioProcessorLite.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vantor::Render
{
using Model = VantorLib::AudioProcessorLite<double>;

struct Channel
{
    std::string name;
    std::vector<std::pair<std::int32_t, float>> parameters; // record written, then setParameter
};

struct ModelEntry
{
    std::string name;
    std::function<std::unique_ptr<Model> (float sampleRate)> make;
    std::vector<Channel> channels;
    double inputGain = 1.0; // phrase full scale in volts
    bool bassPhrase = false;
};

template<typename M>
std::function<std::unique_ptr<Model> (float)> factory()
{
    return [] (float rate) { return std::unique_ptr<Model> (new M (rate)); };
}

inline std::vector<ModelEntry>& registry()
{
    static std::vector<ModelEntry> entries;
    return entries;
}

inline bool add (ModelEntry entry)
{
    registry().push_back (std::move (entry));
    return true;
}
} // namespace Vantor::Render

#define VANTOR_RENDER_MODEL(id, ...) \
    [[maybe_unused]] static const bool vantorRenderModel_##id = ::Vantor::Render::add (__VA_ARGS__)
