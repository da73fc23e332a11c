#pragma once

#include "core/common/LinkedHashMap.h"
#include "core/common/Set.h"
#include "core/common/Singleton.h"
#include "core/common/String.h"
#include "simulation/cabinet/Lorvex4CabinetHandler.h"

#include <cstdint>
#include <memory>
#include <vector>

/** One built-in cabinet response: its display name, its category (empty for the five matching
    cabinets), and its samples at 44100 Hz, copied from the program's data. */
class BuiltInIR
{
public:
    BuiltInIR (const Vantor::String& name, const Vantor::String& category, const float* source, std::int32_t count,
               float sampleRate);
    virtual ~BuiltInIR();
    BuiltInIR (const BuiltInIR&) = delete;
    BuiltInIR& operator= (const BuiltInIR&) = delete;

    Vantor::String name;
    Vantor::String category;
    float* samples = nullptr;
    std::int32_t numSamples = 0;
    float sampleRate = 0.0f;
};

/** The process-wide catalogue of internal cabinets: the microphone grid read from the embedded
    archive, the 105 built-in responses ("Cab 1" to "Cab 105", in that order), their categories,
    and for each one the correction response for the grid at the reference microphone position
    (normalised X 0.3, Y 0.5, Z 0, W 0), which played after the grid's response gives back the
    built-in cabinet.
    Threads: built once on the first getInstance (thread-safe, allocates, runs 105 FFT divisions);
    read-only afterwards from any thread. */
class CabinetHandler : public Vantor::Singleton<CabinetHandler>
{
public:
    using BuiltInMap = Vantor::LinkedHashMap<Vantor::String, BuiltInIR*>;
    using ResponseMap = Vantor::LinkedHashMap<Vantor::String, float*>;

    static constexpr float referenceX = 0.3f, referenceY = 0.5f, referenceZ = 0.0f, referenceW = 0.0f;

    virtual ~CabinetHandler();

    const BuiltInMap& getBuiltInIRs() const noexcept { return builtInIRs; }
    const Vantor::Set<Vantor::String>& getCategories() const noexcept { return categories; }
    /** Null when the embedded archive could not be read (see getInternalCabinetStatus). */
    const Vantor::RadialIRSet* getIRHandler() const noexcept { return internalCabinetHandler->getIRSet(); }
    const Vantor::Result& getInternalCabinetStatus() const noexcept { return internalCabinetHandler->getStatus(); }
    /** The correction response of a built-in key, of the grid's length; null for an unknown key. */
    const float* getCabinetIR (const Vantor::String& key) const;

    /** Keys in catalogue order, for positional access. */
    const Vantor::String& getKeyAt (int index) const noexcept { return keys[(std::size_t) index]; }
    int getNumBuiltInIRs() const noexcept { return (int) keys.size(); }

private:
    friend class Vantor::Singleton<CabinetHandler>;
    CabinetHandler();

    std::unique_ptr<Vantor::Lorvex4CabinetHandler> internalCabinetHandler;
    BuiltInMap builtInIRs;
    ResponseMap cabinetIRs;
    Vantor::Set<Vantor::String> categories {16};
    std::vector<Vantor::String> keys;
};
