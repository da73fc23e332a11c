#pragma once

#include "core/common/Uncopyable.h"

#include <atomic>
#include <cstdint>

namespace Vantor
{
// Base of objects shared through an atomic reference count. A new object has the count 0;
// the release that brings the count from 1 to 0 calls releaseHook and then deletes the object.
// Destroying the object by any other road frees nothing (the destructor does no work).
// Thread safety: taking and releasing references may happen on any threads at once.
template<typename T>
class ReferenceCountedObject : public Uncopyable
{
public:
    virtual ~ReferenceCountedObject() = default;

    // Called once, just before the last release deletes the object.
    virtual void releaseHook() {}

    void incReferenceCount() noexcept { referenceCount.fetch_add (1, std::memory_order_relaxed); }

    // Returns true when this release deleted the object.
    bool decReferenceCount() noexcept
    {
        if (referenceCount.fetch_sub (1, std::memory_order_acq_rel) != 1)
            return false;
        releaseHook();
        delete this;
        return true;
    }

    std::int32_t getReferenceCount() const noexcept { return referenceCount.load (std::memory_order_relaxed); }

protected:
    ReferenceCountedObject() = default;

private:
    std::atomic<std::int32_t> referenceCount{0};
};
} // namespace Vantor
