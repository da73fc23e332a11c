#pragma once

#include <cstdint>

namespace VantorLib
{
// Names and defaults of one model's parameter records. A model names its records from its table
// (record i gets id i, the name and the default as value and default); a null name leaves the record
// unnamed (id -1, null name, 0.5). The front class of the model takes its record count from the same
// table, so the two cannot disagree.
// Real time: constant data; nameRecords writes plain fields and never allocates.
struct ModelParameterTable
{
    struct Entry
    {
        const char* name;
        float defaultValue;
    };

    const Entry* entries;
    std::int32_t count;

    template<typename Record>
    void nameRecords (Record* records) const noexcept
    {
        for (std::int32_t i = 0; i < count; ++i)
        {
            if (entries[i].name == nullptr)
                continue;
            records[i].id = i;
            records[i].name = entries[i].name;
            records[i].value = entries[i].defaultValue;
            records[i].defaultValue = entries[i].defaultValue;
        }
    }

    static const ModelParameterTable focusriteIsa110Simplified;
    static const ModelParameterTable ampegSVT;
    static const ModelParameterTable uberschall;
    static const ModelParameterTable diezelVH4;
    static const ModelParameterTable mesaTripleCrown;
    static const ModelParameterTable peavey5150II;
    static const ModelParameterTable fenwrightPurpleNightmare;
    static const ModelParameterTable wayHugeSwollenPickleMKII;
};

namespace ModelParameterEntries
{
using E = ModelParameterTable::Entry;

inline constexpr E focusriteIsa110Simplified[] = {
    {"Status", 1.0f},        {"Hi Pass", 0.0f},        {"Lo Pass", 1.0f},       {"Hi Shelv Freq.", 0.5f},
    {"Hi Shelv Gain", 0.5f}, {"Lo Shelv Freq.", 0.5f}, {"Lo Shelv Gain", 0.5f}, {"LMF Freq.", 0.5f},
    {"LMF Gain", 0.5f},      {"LMF Q", 0.5f},          {"HMF Freq.", 0.5f},     {"HMF Gain", 0.5f},
    {"HMF Q", 0.5f},
};

inline constexpr E ampegSVT[] = {
    {"Status", 1.0f},        {"Channel", 0.0f},        {"Ch1 Mode", 0.0f},   {"Ch1 Gain", 0.5f},
    {"Ch1 Ultra Low", 0.0f}, {"Ch1 Ultra High", 0.0f}, {"Ch1 Bass", 0.5f},   {"Ch1 Mids", 0.5f},
    {"Ch1 MidRange", 0.5f},  {"Ch1 Treble", 0.5f},     {"Ch1 Volume", 0.5f}, {"Saturation", 0.5f},
    {"Balance", 0.5f},       {"Bias Main", 0.5f},      {"Bias Push", 0.5f},  {"Bias Pull", 0.5f},
    {"Pentodes Type", 0.5f},
};

inline constexpr E uberschall[] = {
    {"Status", 1.0f},        {"Channel", 0.0f},      {"Clean Gain", 0.5f},     {"Clean Bass", 0.5f},
    {"Clean Mids", 0.5f},    {"Clean Treble", 0.5f}, {"Clean Presence", 0.5f}, {"Clean Volume", 0.5f},
    {"Lead Gain", 0.5f},     {"Lead Bass", 0.5f},    {"Lead Mids", 0.5f},      {"Lead Treble", 0.5f},
    {"Lead Presence", 0.5f}, {"Lead Volume", 0.5f},  {"Lead Shape", 0.0f},     {"Bias Main", 0.5f},
    {"Bias Push", 0.5f},     {"Bias Pull", 0.5f},    {"Pentodes Type", 0.5f},
};

inline constexpr E diezelVH4[] = {
    {"Status", 1.0f},   {"Channel", 0.0f},    {"Ch2 Gain", 0.5f},   {"Ch2 Bright", 0.0f},    {"Ch2 Bass", 0.5f},
    {"Ch2 Mids", 0.5f}, {"Ch2 Treble", 0.5f}, {"Ch2 Volume", 0.5f}, {"Ch3 Gain", 0.5f},      {"Ch3 Bass", 0.5f},
    {"Ch3 Mids", 0.5f}, {"Ch3 Treble", 0.5f}, {"Ch3 Volume", 0.5f}, {"Master Volume", 0.5f}, {"Presence", 0.5f},
    {"Deep", 0.5f},     {"Bias Main", 0.5f},  {"Bias Push", 0.5f},  {"Bias Pull", 0.5f},     {"Pentodes Type", 0.5f},
};

inline constexpr E mesaTripleCrown[] = {
    {"Status", 1.0f},
    {"Channel", 0.0f},
    {"Orange Gain", 0.5f},
    {"Orange Bright", 1.0f},
    {"Orange Bass", 0.5f},
    {"Orange Mids", 0.5f},
    {"Orange Treble", 0.5f},
    {"Orange Presence", 0.5f},
    {"Orange Presence Status", 0.0f},
    {"Orange Volume", 0.5f},
    {"Red Gain", 0.5f},
    {"Red Bright", 1.0f},
    {"Red Bass", 0.5f},
    {"Red Mids", 0.5f},
    {"Red Treble", 0.5f},
    {"Red Presence", 0.5f},
    {"Red Presence Status", 0.0f},
    {"Red Volume", 0.5f},
    {nullptr, 0.5f},
    {"Bias Main", 0.5f},
    {"Bias Push", 0.5f},
    {"Bias Pull", 0.5f},
    {"Pentodes Type", 0.5f},
};

inline constexpr E peavey5150II[] = {
    {"Status", 1.0f},         {"Lead Gain", 0.5f},   {"Lead Bass", 0.5f},   {"Lead Mids", 0.5f},
    {"Lead Mid Shift", 0.5f}, {"Lead Treble", 0.5f}, {"Lead Volume", 0.5f}, {"Lead Presence", 0.5f},
    {"Lead Resonance", 0.5f}, {"Bias Main", 0.5f},   {"Bias Push", 0.5f},   {"Bias Pull", 0.5f},
    {"Pentodes Type", 0.5f},
};

inline constexpr E fenwrightPurpleNightmare[] = {
    {"Status", 1.0f},      {"Channel", 1.0f},      {"Boost Status", 0.0f}, {"Boost Gain", 0.5f},
    {"Boost Tone", 0.5f},  {"Boost Volume", 0.5f}, {"Clean Mode", 0.0f},   {"Clean Gain", 0.5f},
    {"Clean Bass", 0.5f},  {"Clean Mid", 0.5f},    {"Clean Treble", 0.5f}, {"Clean Volume", 0.5f},
    {"Lead Mode", 1.0f},   {"Lead Gain", 0.5f},    {"Lead Bass", 0.5f},    {"Lead Mid", 0.5f},
    {"Lead Treble", 0.5f}, {"Lead Volume", 0.5f},  {nullptr, 0.5f},        {"Master Select", 0.0f},
    {"Master 1", 0.5f},    {"Master 2", 0.5f},     {"Sharp", 0.5f},        {"Rumble", 0.5f},
    {"SharpCap", 0.5f},    {"Circuit Mode", 0.0f},
};

inline constexpr E wayHugeSwollenPickleMKII[] = {
    {"Status", 1.0f}, {"Impedance", 0.2f}, {"Sustain", 0.5f}, {"Clip", 0.0f},     {"Crunch", 0.5f},
    {"Voice", 0.0f},  {"Filter", 0.5f},    {"Scoop", 0.5f},   {"Loudness", 0.5f},
};

template<std::int32_t n>
constexpr ModelParameterTable tableOf (const E (&entries)[n])
{
    return {entries, n};
}
} // namespace ModelParameterEntries

inline constexpr ModelParameterTable ModelParameterTable::focusriteIsa110Simplified =
    ModelParameterEntries::tableOf (ModelParameterEntries::focusriteIsa110Simplified);
inline constexpr ModelParameterTable ModelParameterTable::ampegSVT =
    ModelParameterEntries::tableOf (ModelParameterEntries::ampegSVT);
inline constexpr ModelParameterTable ModelParameterTable::uberschall =
    ModelParameterEntries::tableOf (ModelParameterEntries::uberschall);
inline constexpr ModelParameterTable ModelParameterTable::diezelVH4 =
    ModelParameterEntries::tableOf (ModelParameterEntries::diezelVH4);
inline constexpr ModelParameterTable ModelParameterTable::mesaTripleCrown =
    ModelParameterEntries::tableOf (ModelParameterEntries::mesaTripleCrown);
inline constexpr ModelParameterTable ModelParameterTable::peavey5150II =
    ModelParameterEntries::tableOf (ModelParameterEntries::peavey5150II);
inline constexpr ModelParameterTable ModelParameterTable::fenwrightPurpleNightmare =
    ModelParameterEntries::tableOf (ModelParameterEntries::fenwrightPurpleNightmare);
inline constexpr ModelParameterTable ModelParameterTable::wayHugeSwollenPickleMKII =
    ModelParameterEntries::tableOf (ModelParameterEntries::wayHugeSwollenPickleMKII);
} // namespace VantorLib
