#pragma once

#include "core/common/ReferenceCountedObject.h"

namespace Vantor
{
// A named notification with a reference-counted payload, which the event releases when destroyed.
// Not synchronised.
class Event
{
public:
    // The payload's reference is taken over (it may be null).
    template<typename Payload>
    Event (const char* name, Payload* payload) : name (name), payload (payload), release (&releasePayload<Payload>)
    {
    }
    explicit Event (const char* name) : name (name) {}
    Event (const Event&) = delete;
    Event& operator= (const Event&) = delete;
    ~Event()
    {
        if (payload != nullptr && release != nullptr)
            release (payload);
    }

    const char* getName() const noexcept { return name; }
    void* getPayload() const noexcept { return payload; }

private:
    template<typename Payload>
    static void releasePayload (void* p)
    {
        static_cast<Payload*> (p)->decReferenceCount();
    }

    const char* name;
    void* payload = nullptr;
    void (*release) (void*) = nullptr;
};
} // namespace Vantor
