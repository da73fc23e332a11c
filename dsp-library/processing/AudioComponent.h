#pragma once

#include <cstdint>

namespace VantorLib
{
// The sample-rate, block-size and reset protocol that every library processor follows.
// Real time: an interface only; its implementations state their own contracts.
class AudioComponent
{
public:
    virtual ~AudioComponent() = default;

    virtual void setSampleRate (float rate) = 0;
    virtual void setMaximumBlockSize (std::int32_t size) = 0;
    virtual void reset() = 0;
};
} // namespace VantorLib
