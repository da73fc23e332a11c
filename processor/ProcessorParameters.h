#pragma once

#include "core/common/String.h"
#include "core/common/Variant.h"
#include "framework/Program.h"

/** The processor's 287 parameters: the default program "Default" that construction builds, the values
    every program and saved state carries, the host parameters and the MIDI targets. A parameter's
    name is its identity (its key in program JSON and its host parameter ID), so the names below are
    stored identifiers and never change. Every parameter is normalised 0..1, linear, two decimals, no
    unit; its value and default are the table's default. Chain B's amplifier and knob indices are
    chain A's plus 87.
    Threads: the table is constant data, readable from any thread; building a program allocates
    (message thread). */
class ProcessorParameters
{
public:
    static constexpr int numParameters = 287;
    static constexpr int chainBOffset = 87;
    // Indices from here on were added with the second cabinet channels (host version hint 2).
    static constexpr int firstVersion2Index = 251;
    static constexpr int numMetadataEntries = 19;

    struct Entry
    {
        const char* name;
        float defaultValue;
        // What the host shows, when it is not the name.
        const char* displayName;
    };

    // Indices the processor and the state code address by name.
    enum Index : int
    {
        inputLevel = 0,
        tunerStatus = 1,
        noiseGateStatus = 2,
        noiseGateThreshold = 3,
        stompsStatus = 4,
        delayStatus = 5,
        delayTime = 6,
        delayTempo = 7,
        delayBpmSync = 8,
        delayFeedback = 9,
        delayMix = 10,
        delayHpf = 11,
        delayLpf = 12,
        delayModRate = 13,
        delayModDepth = 14,
        delayPosition = 15,
        reverbStatus = 16,
        reverbWetLevel = 17,
        reverbPreDelay = 18,
        reverbTime = 19,
        reverbHpf = 20,
        reverbLpf = 21,
        reverbModRate = 22,
        reverbModDepth = 23,
        reverbPosition = 24,
        odStatus = 25,
        odModel = 26,
        ampAStatus = 27,
        ampAModel = 28,
        ampBStatus = 29,
        ampBModel = 30,
        od1Drive = 31,
        od1Tone = 32,
        od1Level = 33,
        od1Mode = 34,
        od1Clipping = 35,
        od1MoreGain = 36,
        od1Bass = 37,
        // First index of each amplifier model's chain A block (model 1 to 6), and the end of the last.
        amp1A = 38,
        amp2A = 48,
        amp3A = 57,
        amp4A = 75,
        amp5A = 91,
        amp6A = 102,
        ampBlocksAEnd = 125,
        amp1AFocus = 43,
        amp2AFocus = 53,
        amp1BFocus = amp1AFocus + 87,
        amp2BFocus = amp2AFocus + 87,
        cabAStatus = 212,
        cabAModel = 213,
        cabBStatus = 214,
        cabBModel = 215,
        mixerMode = 216,
        mixerChainALevel = 217,
        mixerChainBLevel = 218,
        mixerChainASolo = 219,
        mixerChainBSolo = 220,
        mixerLevel = 221,
        eqStatus = 222,
        eqHpFreq = 223,
        eqLpFreq = 224,
        eqHsFreq = 225,
        eqHsGain = 226,
        eqLsFreq = 227,
        eqLsGain = 228,
        eqLmfFreq = 229,
        eqLmfGain = 230,
        eqLmfQ = 231,
        eqHmfFreq = 232,
        eqHmfGain = 233,
        eqHmfQ = 234,
        routing = 235,
        outputLevel = 236,
        cabAMicX = 237,
        cabAMicY = 238,
        cabAMicZ = 239,
        cabAMicW = 240,
        cabAHpf = 241,
        cabALpf = 242,
        cabAResonance = 243,
        cabBMicX = 244,
        cabBMicY = 245,
        cabBMicZ = 246,
        cabBMicW = 247,
        cabBHpf = 248,
        cabBLpf = 249,
        cabBResonance = 250,
        cabAPhase = 251,
        cabALevel = 252,
        cabBPhase = 253,
        cabBLevel = 254,
        cabA2Model = 255,
        cabA2MicX = 256,
        cabA2MicY = 257,
        cabA2MicZ = 258,
        cabA2MicW = 259,
        cabA2Hpf = 260,
        cabA2Lpf = 261,
        cabA2Resonance = 262,
        cabA2Phase = 263,
        cabA2Level = 264,
        cabB2Model = 265,
        cabB2MicX = 266,
        cabB2MicY = 267,
        cabB2MicZ = 268,
        cabB2MicW = 269,
        cabB2Hpf = 270,
        cabB2Lpf = 271,
        cabB2Resonance = 272,
        cabB2Phase = 273,
        cabB2Level = 274,
        cabsABalance = 275,
        cabsBBalance = 276,
        fuzzStatus = 277,
        fuzzModel = 278,
        fuzzImpedence = 279,
        fuzzSustain = 280,
        fuzzClip = 281,
        fuzzCrunch = 282,
        fuzzVoice = 283,
        fuzzFilter = 284,
        fuzzScoop = 285,
        fuzzLoudness = 286
    };

    // The entry of index 0..286.
    static const Entry& getEntry (int index) noexcept;
    static Vantor::String getName (int index);
    static Vantor::String getDisplayName (int index);
    static float getDefault (int index) noexcept;
    static int getVersionHint (int index) noexcept { return index >= firstVersion2Index ? 2 : 1; }

    // Program metadata in definition order ("InternalCabinetA" first, "MIDI Bindings" last).
    static const char* getMetadataKey (int entry) noexcept;
    static Vantor::Variant getMetadataDefault (int entry);

    // Defines the 287 parameters on a program of at least that many parameters.
    static void defineParameters (Vantor::Program& program);
    // Adds the 19 program metadata entries with their defaults, in order.
    static void defineMetadata (Vantor::Program& program);
    // "Default", empty model name, the 287 parameters, then the 19 metadata entries.
    static Vantor::Program createDefaultProgram();
};
