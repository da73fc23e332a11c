#pragma once

#include "dsp-library/AudioProcessorLite.h"
#include "dsp-library/ModelParameterTable.h"
#include "dsp-library/core/HeapAlignedAVX.h"
#include "dsp-library/core/TemporaryBufferHolder.h"

#include <cstring>
#include <memory>
#include <type_traits>

namespace Vantor
{
// The application side's object for one library model: an AudioProcessorLite<T> that owns the model (a
// VantorLib::AudioProcessorLite<double>) and forwards sample rate, parameters, reset and mono processing
// to it. The model, not the front, applies the Status rule; the front itself stays active for life.
// A float front widens each block to double in its scratch buffers and narrows the result back; blocks
// longer than the scratch capacity go through in chunks of the capacity.
//
// Model needs a constructor (float sampleRate) and the table that names its records; a model deriving
// from VantorLib::HeapAlignedAVX is placed on a 32-byte boundary in zero-filled storage.
//
// Real time: construction and setMaximumBlockSize allocate (message thread); processMono, setParameter
// and reset never allocate or lock. setParameter may run on another thread than processMono.
template<typename T, typename Model, const VantorLib::ModelParameterTable& table>
class ModelFront : public AudioProcessorLite<T>
{
public:
    using LibraryModel = VantorLib::AudioProcessorLite<double>;
    using Scratch = VantorLib::TemporaryBufferHolder<double, 2>;
    static constexpr std::int32_t initialScratchSize = 512;

    explicit ModelFront (float sampleRate) : AudioProcessorLite<T> (sampleRate, table.count)
    {
        static_assert (std::is_same_v<T, float> || std::is_same_v<T, double>);
        if constexpr (std::is_same_v<T, float>)
            scratch = std::make_unique<Scratch> (initialScratchSize);
        model.reset (createModel (sampleRate));
    }

    // The scratch holder goes first, then the model, then (in the base) the records.
    ~ModelFront() override { scratch.reset(); }

    void setSampleRate (float rate) override
    {
        model->sampleRate = rate;
        model->setSampleRate (rate);
    }

    void setMaximumBlockSize (std::int32_t size) override
    {
        if constexpr (std::is_same_v<T, float>)
            scratch->setSize (size);
    }

    void setParameter (std::int32_t index, float value) override
    {
        if (index < 0 || index >= model->numParameters)
            return;
        model->parameters[index].value = value;
        model->setParameter (index, value);
    }

    void reset() override { model->reset(); }

    void renderMono (const T* in, T* out, std::int32_t n) override
    {
        if constexpr (std::is_same_v<T, double>)
            model->processMono (in, out, n);
        else
        {
            double* wide = scratch->getBuffer (0);
            double* result = scratch->getBuffer (1);
            if (n <= 0)
            {
                model->processMono (wide, result, n);
                return;
            }
            // Never past the scratch capacity, whatever the caller announced.
            const std::int32_t capacity = scratch->getCapacity();
            for (std::int32_t start = 0; start < n; start += capacity)
            {
                const std::int32_t length = n - start < capacity ? n - start : capacity;
                widen (in + start, wide, length);
                model->processMono (wide, result, length);
                narrow (result, out + start, length);
            }
        }
    }

    LibraryModel& getModel() const noexcept { return *model; }
    const Scratch* getScratch() const noexcept { return scratch.get(); }

private:
    static LibraryModel* createModel (float sampleRate)
    {
        static_assert (std::is_base_of_v<LibraryModel, Model>, "a model derives from the library's interface");
        if constexpr (std::is_base_of_v<VantorLib::HeapAlignedAVX, Model>)
        {
            // Its vectorised solvers rely on aligned storage that starts out zeroed.
            static_assert (alignof (Model) <= VantorLib::HeapAlignedAVX::alignment);
            void* storage = Model::operator new (sizeof (Model));
            std::memset (storage, 0, sizeof (Model));
            try
            {
                return ::new (storage) Model (sampleRate);
            }
            catch (...)
            {
                Model::operator delete (storage);
                throw;
            }
        }
        else
            return new Model (sampleRate);
    }

    static void widen (const float* in, double* out, std::int32_t n) noexcept
    {
        std::int32_t i = 0;
        for (; i + 4 <= n; i += 4)
        {
            out[i] = in[i];
            out[i + 1] = in[i + 1];
            out[i + 2] = in[i + 2];
            out[i + 3] = in[i + 3];
        }
        for (; i < n; ++i)
            out[i] = in[i];
    }

    static void narrow (const double* in, float* out, std::int32_t n) noexcept
    {
        std::int32_t i = 0;
        for (; i + 4 <= n; i += 4)
        {
            out[i] = static_cast<float> (in[i]);
            out[i + 1] = static_cast<float> (in[i + 1]);
            out[i + 2] = static_cast<float> (in[i + 2]);
            out[i + 3] = static_cast<float> (in[i + 3]);
        }
        for (; i < n; ++i)
            out[i] = static_cast<float> (in[i]);
    }

    std::unique_ptr<LibraryModel> model;
    std::unique_ptr<Scratch> scratch;
};
} // namespace Vantor
