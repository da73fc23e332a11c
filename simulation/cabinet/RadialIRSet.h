#pragma once

#include <cstdint>
#include <vector>

namespace Vantor
{
/** The impulse responses of one cabinet measured over a grid of microphone positions: nc rings
    (the centre included) by na sectors by nd distance steps by nr angle steps, each response ns
    samples at sr. The slots point into sample arrays that their loader owns and keeps alive.
    Real time: read-only once loaded; any number of engines read it from the audio thread. */
class RadialIRSet
{
public:
    RadialIRSet (std::int32_t nc, std::int32_t na, std::int32_t nd, std::int32_t nr, std::int32_t ns, float sr)
        : nc (nc), na (na), nd (nd), nr (nr), ns (ns), sr (sr), slots (std::size_t (nc) * na * nd * nr, nullptr)
    {
    }
    virtual ~RadialIRSet() = default;

    std::size_t slotIndex (std::int32_t ring, std::int32_t sector, std::int32_t z, std::int32_t w) const noexcept
    {
        return ((std::size_t (ring) * na + sector) * nd + z) * nr + w;
    }
    const float* getSlot (std::int32_t ring, std::int32_t sector, std::int32_t z, std::int32_t w) const noexcept
    {
        return slots[slotIndex (ring, sector, z, w)];
    }
    std::size_t getNumSlots() const noexcept { return slots.size(); }

    const std::int32_t nc, na, nd, nr, ns;
    const float sr;
    std::vector<const float*> slots;

    // Kept with the set; the engines do not use them.
    std::uint8_t sdd = 0;
    float zmin = 0, zmax = 0, rgl = 0, zgl = 0, wgl = 0, reserved = 0;
};
} // namespace Vantor
