#pragma once

#include "core/ZipFile.h"
#include "core/common/Result.h"
#include "core/common/Uncopyable.h"
#include "simulation/cabinet/AudioFile.h"
#include "simulation/cabinet/RadialIRSet.h"

#include <memory>
#include <vector>

namespace Vantor
{
/** Reads the microphone-grid archive ("Config.json" and one WAVE file per grid point, named
    "P_Z<zz>_X<side><ring>_W<ww>.wav") into a RadialIRSet. The centre file of each Z and W step
    serves both sectors. The decoded records stay with the handler for its whole life, since the
    set points into them. The status reads "Not initialized" on success, or names the failure.
    Threads: loads on the constructing thread (allocates); afterwards read-only. */
class Lorvex4CabinetHandler : private Uncopyable
{
public:
    explicit Lorvex4CabinetHandler (ZipFile& archive);
    virtual ~Lorvex4CabinetHandler() = default;

    const Result& getStatus() const noexcept { return status; }
    /** Null when the configuration did not pass its checks. */
    const RadialIRSet* getIRSet() const noexcept { return set.get(); }

private:
    Result load (ZipFile& archive);

    std::vector<std::unique_ptr<AudioFile>> records;
    std::unique_ptr<RadialIRSet> set;
    Result status {true, "Not initialized"};
};
} // namespace Vantor
