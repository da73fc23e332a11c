/*
 * Builds the cabinet catalogue in one go: it reads the microphone grid, copies the embedded
 * responses and derives a correction for each. Both maps hold raw pointers that the handler owns,
 * and the key list drives their creation order and release.
 */
#include "simulation/cabinet/CabinetHandler.h"

#include "simulation/cabinet/CabinetCorrection.h"
#include "simulation/cabinet/EmbeddedCabinets.h"

#include <cstdlib>
#include <cstring>

BuiltInIR::BuiltInIR (const Vantor::String& n, const Vantor::String& c, const float* source, std::int32_t count, float rate)
    : name (n), category (c), numSamples (count), sampleRate (rate)
{
    // With a count below 1, samples stays null, which the destructor's free accepts.
    if (count >= 1)
    {
        samples = static_cast<float*> (std::malloc (sizeof (float) * (std::size_t) count));
        std::memcpy (samples, source, sizeof (float) * (std::size_t) count);
    }
}

BuiltInIR::~BuiltInIR() { std::free (samples); }

CabinetHandler::CabinetHandler() : builtInIRs (16, 0.75f), cabinetIRs (16, 0.75f)
{
    namespace data = Vantor::EmbeddedCabinets;
    {
        // The archive exists for this block only, so the grid has to be read out of it during
        // construction.
        Vantor::ZipFile archive (data::micGridArchive, (std::int64_t) data::micGridArchiveSize);
        internalCabinetHandler = std::make_unique<Vantor::Lorvex4CabinetHandler> (archive);
    }

    // The order matters: the embedded entries refer to these categories by position, 0 to 2.
    categories.add ("Album Guitar");
    categories.add ("Album Bass");
    categories.add ("Additional Bass");
    for (const auto& entry : data::builtIns)
    {
        const Vantor::String category = entry.category < 0 ? Vantor::String ("") : categories.getReference (entry.category);
        builtInIRs.set (entry.key, new BuiltInIR (entry.name, category, entry.samples, entry.numSamples,
                                                  data::builtInSampleRate));
        keys.emplace_back (entry.key);
    }

    const Vantor::RadialIRSet* set = getIRHandler();
    for (const auto& key : keys)
    {
        const std::size_t length = set != nullptr ? (std::size_t) set->ns : 0;
        // Zero-filled, so without a grid every key still maps to a silent response. Asking for at
        // least one float avoids a zero-size request.
        auto* response = static_cast<float*> (std::calloc (length > 0 ? length : 1, sizeof (float)));
        if (set != nullptr)
        {
            // The grid's plain coordinates for the reference position: X and Y span -1..1.
            const BuiltInIR* ir = builtInIRs.findEntry (key)->value;
            // The reference X of 0.3 becomes -0.4 and Y of 0.5 becomes 0; Z and W are passed as
            // they are.
            deriveCabinetCorrection (*set, ir->samples, ir->numSamples, -1.0f + 2.0f * referenceX,
                                     -1.0f + 2.0f * referenceY, referenceZ, referenceW, response);
        }
        cabinetIRs.set (key, response);
    }
}

CabinetHandler::~CabinetHandler()
{
    // Each key must be listed once and be present in both maps, or an entry would be freed twice
    // or a null one followed.
    for (const auto& key : keys)
    {
        delete builtInIRs.findEntry (key)->value;
        std::free (cabinetIRs.findEntry (key)->value);
    }
}

const float* CabinetHandler::getCabinetIR (const Vantor::String& key) const
{
    const auto* entry = cabinetIRs.findEntry (key);
    return entry != nullptr ? entry->value : nullptr;
}
