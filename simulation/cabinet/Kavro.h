#pragma once

#include "effects/graph/ProgrammableSpecializedAudioProcessor.h"
#include "simulation/cabinet/IRCabinetProcessor.h"

#include <vector>

namespace Vantor
{
/** The slot number after "IRPath" in a path key, or -1 when the key is not "IRPath" and a number. */
int getIRPathKeyIndex (const String& key);

template <typename T, int Inputs, int Slots>
class Kavro;

/** Plays a loudspeaker impulse response from a file the user chose: loads channel 0 of the file
    named by its "IRPath0" metadata (at most 20000 frames), converts it to the processing rate
    (libsoxr, very high quality, linear phase), fixes its polarity (the first extreme positive) and
    level (magnitudes summing to 4), and hands it to a pair of cabinets that apply its 11 parameters.
    A file is read and prepared while its path is validated, so a file that cannot be played is
    refused with a message and the response playing stays; the empty path means pass-through.
    Real time: construction, setMetadata and setSampleRate allocate and read files (message thread);
    processing and parameter changes are wait-free and allocation-free. */
template <>
class Kavro<float, 1, 1> : public ProgrammableSpecializedAudioProcessor<float>
{
public:
    enum Parameter
    {
        Status,
        InputLevel,
        Resonance,
        HpfFrequency,
        LpfFrequency,
        Delay,
        Panning,
        OutputLevel,
        Phase,
        Solo,
        Consolidate,
        numParameters
    };

    static constexpr int maxFrames = 20000;

    Kavro (const String& name, float sampleRate);

    IRCabinetDualChannelProcessor<float, 1>& getChannelPair() noexcept { return channelPair; }

    /** Reads, converts and normalises a response file for the rate; the message names the failure. */
    static Result loadResponse (const String& path, float rate, std::vector<float>& response);

protected:
    Result validateMetadata (const String& key, const Variant& value) override;
    void metadataChanged (const String& key, const Variant& value) override;
    void parameterChanged (int index, float value) override;
    void prepareForSampleRate (float rate) override;
    void prepareForBlockSize (int n) override;
    void resetState() override;
    void renderMono (const float* in, float* out, int n) override;
    void renderMonoToStereo (const float* in, float* out1, float* out2, int n) override;
    void renderDual (const float* in1, const float* in2, float* out1, float* out2, int n) override;

private:
    void updateState();

    IRCabinetDualChannelProcessor<float, 1> channelPair;
    bool status = true;
    bool solo = false;
    // The response validated for the path being stored, installed once the path is.
    std::vector<float> staged;
    String stagedPath;
};
} // namespace Vantor
