/*
 * Turns an audio file into a levelled impulse response and plays it through a pair of cabinets.
 * Storing a path first runs validateMetadata, which loads the response into staged, and then
 * metadataChanged, which gives staged to the pair and empties it. Parameter changes go to the pair
 * or to both of its cabinets, and the render methods only forward to the pair. A new sample rate
 * stores the same path again, because a response fits only the rate it was loaded for.
 */
#include "simulation/cabinet/Kavro.h"

#include "core/File.h"
#include "simulation/cabinet/AudioFile.h"

#include <soxr.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Vantor
{
namespace
{
const char* const pathKey = "IRPath0";

String slotName (const char* base)
{
    char text[64];
    std::snprintf (text, sizeof text, "%s%i", base, 0);
    return String (text);
}

String pathText (const Variant& value)
{
    // A value that is not a string counts as the empty path, which the callers treat as
    // pass-through.
    return value.isString() ? value.getString() : String ("");
}
} // namespace

// "IRPath12" gives 12, while "IRPath" alone and "IRPath1x" give -1. Leading zeros are accepted, so
// "IRPath00" also means slot 0.
int getIRPathKeyIndex (const String& key)
{
    const char* text = key.toUTF8();
    if (text == nullptr || std::strncmp (text, "IRPath", 6) != 0 || text[6] == 0)
        return -1;
    int index = 0;
    for (const char* c = text + 6; *c != 0; ++c)
    {
        // The bound is tested before the multiplication: index is at most 100000 there, so the
        // next value is at most 1000009 and cannot overflow an int.
        if (*c < '0' || *c > '9' || index > 100000)
            return -1;
        index = index * 10 + (*c - '0');
    }
    return index;
}

Kavro<float, 1, 1>::Kavro (const String& name, float sampleRate)
    : ProgrammableSpecializedAudioProcessor<float> (name, numParameters, 2, 2, sampleRate)
{
    ParameterRange delayRange (0.0f, 20.0f, 1);
    delayRange.shape = 9.0f;
    // Defaults are settings from 0 to 1, not plain values: the 1.0 of LPF Frequency is the 22000
    // Hz top of its range.
    defineParameter (Status, slotName ("Status"), 1.0f, ParameterRange (0.0f, 1.0f));
    defineParameter (InputLevel, slotName ("Input Level"), 0.5f, ParameterRange (-18.0f, 18.0f));
    defineParameter (Resonance, slotName ("Resonance"), 0.0f, ParameterRange (0.0f, 100.0f));
    defineParameter (HpfFrequency, slotName ("HPF Frequency"), 0.0f, ParameterRange (10.0f, 400.0f));
    defineParameter (LpfFrequency, slotName ("LPF Frequency"), 1.0f, ParameterRange (6000.0f, 22000.0f));
    defineParameter (Delay, slotName ("Delay"), 0.0f, delayRange);
    defineParameter (Panning, slotName ("Panning"), 0.0f, ParameterRange (-100.0f, 100.0f));
    defineParameter (OutputLevel, slotName ("Output Level"), 0.5f, ParameterRange (0.0f, 1.0f));
    defineParameter (Phase, slotName ("Phase"), 0.0f, ParameterRange (0.0f, 1.0f));
    defineParameter (Solo, slotName ("Solo"), 0.0f, ParameterRange (0.0f, 1.0f));
    defineParameter (Consolidate, "Consolidate", 0.0f, ParameterRange (0.0f, 1.0f));
    defineMetadata (pathKey, Variant (String ("")));
    // The pair runs at the component's rate from the start: a later setSampleRate with the same
    // rate would not reach it.
    channelPair.setSampleRate (sampleRate);
    // Agrees with what updateState chooses for the initial members, status on and solo off.
    channelPair.setState (ProcessingMode::Active);
}

Result Kavro<float, 1, 1>::loadResponse (const String& path, float rate, std::vector<float>& response)
{
    const File file (path);
    const String full = file.getPath();
    const char* fullText = full.toUTF8() != nullptr ? full.toUTF8() : "";
    if (! file.existsAsFile())
        return Result (false, String ("File: ") + full + String (" does not exist"));
    AudioFile audio;
    // The limit counts frames of the file, not of the result: 20000 frames at 44100 Hz become
    // 43538 samples at 96000 Hz.
    const int read = audio.readFile (fullText, 0, maxFrames, false);
    if (read != 0)
        return Result (false, String ("File: ") + full + String (" is not a valid audio format"));
    if (audio.getNumChannels() == 0 || audio.getNumFrames() == 0)
        return Result (false, String ("File: ") + full + String (" is empty"));
    const float* channel = audio.getChannelData (0, false);
    const int length = (int) audio.getNumFrames();
    const double fileRate = (double) audio.getSampleRate();

    // A file already at the processing rate is copied unchanged, and so is one for which either
    // rate is not positive, since no ratio can be formed. The processing rate is compared without
    // its fraction, so 44100.5 matches a 44100 Hz file.
    if (fileRate == (double) (std::int64_t) rate || fileRate <= 0.0 || ! (rate > 0.0f))
        response.assign (channel, channel + length);
    else
    {
        const float ratio = rate / (float) fileRate;
        // The fraction is cut off and one sample added, so the buffer has room for a partial last
        // sample: 1001 frames at ratio 1.5 make 1501.5, hence 1502. The zero fill leaves silence
        // in any place the resampler does not write.
        const std::size_t outLength = (std::size_t) ((float) length * ratio) + 1;
        response.assign (outLength, 0.0f);
        const soxr_io_spec_t io = soxr_io_spec (SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec (SOXR_VHQ | SOXR_LINEAR_PHASE, 0);
        std::size_t done = 0;
        const soxr_error_t error = soxr_oneshot (fileRate, (double) rate, 1, channel, (std::size_t) length, nullptr,
                                                 response.data(), outLength, &done, &io, &quality, nullptr);
        if (error != nullptr)
            return Result (false, String ("File: ") + full + String (" is not a valid audio format"));
        const float scale = 1.0f / ratio;
        for (auto& v : response)
            v *= scale;
    }

    // Polarity: the first extreme decides; a response whose minimum comes first is turned over.
    std::size_t maxAt = 0, minAt = 0;
    double magnitude = 0.0;
    for (std::size_t i = 0; i < response.size(); ++i)
    {
        // The strict comparisons keep the first of several equal extremes, so a later peak of the
        // same height does not affect the polarity.
        if (response[i] > response[maxAt])
            maxAt = i;
        if (response[i] < response[minAt])
            minAt = i;
        magnitude += std::fabs ((double) response[i]);
    }
    // Silence or a broken file cannot be levelled: refuse it rather than divide by nothing.
    if (! (magnitude > 0.0) || ! std::isfinite (magnitude))
        return Result (false, String ("File: ") + full + String (" holds no usable signal"));
    // For 0, -1, 0.5 the minimum is at 1 and the maximum at 2, so the sign is -1. The magnitudes
    // sum to 1.5 and the level is -2.667, which gives 0, 2.667, -1.333: the first extreme is now
    // positive and the magnitudes sum to 4.
    const float sign = minAt < maxAt ? -1.0f : 1.0f;
    const float level = (float) (4.0 / magnitude) * sign;
    for (auto& v : response)
        v *= level;
    return Result (true, "OK");
}

// Clearing staged first keeps an earlier file's samples from being installed under the new path. A
// null or empty path is accepted with staged left empty.
Result Kavro<float, 1, 1>::validateMetadata (const String& key, const Variant& value)
{
    if (! key.startsWith ("IRPath"))
        return Result (false, String ("Unknown Metadata key: ") + key);
    const String path = pathText (value);
    staged.clear();
    stagedPath = path;
    if (value.isNull() || path.isEmpty())
        return Result (true, "OK");
    return loadResponse (path, getSampleRate(), staged);
}

void Kavro<float, 1, 1>::metadataChanged (const String& key, const Variant& value)
{
    // Validation accepts any key that starts with "IRPath", but only slot 0 has cabinets to
    // receive a response.
    if (getIRPathKeyIndex (key) != 0)
        return;
    const String path = pathText (value);
    if (path.isEmpty())
    {
        channelPair.resetImpulseResponse();
        return;
    }
    // The staged samples are used only if they belong to this very path; otherwise the file is
    // read here, and a failure returns before the cabinets are touched.
    if (path != stagedPath || staged.empty())
        if (! loadResponse (path, getSampleRate(), staged).success)
            return; // the response playing stays
    channelPair.setImpulseResponse (staged.data(), (int) staged.size());
    // The cabinets prepare their convolver during the call above, so the samples are no longer
    // needed and their memory is given back.
    staged.clear();
    staged.shrink_to_fit();
}

void Kavro<float, 1, 1>::parameterChanged (int index, float value)
{
    // The 0 to 1 setting is value and the converted one is plain. Resonance and Output Level pass
    // value on, while levels in dB, frequencies and times need plain.
    const float plain = getParameterRange (index).convertFrom0to1WithTaper (value);
    auto each = [this] (auto&& f) {
        f (channelPair.getCabinet (0));
        f (channelPair.getCabinet (1));
    };
    switch (index)
    {
        case Status:
            status = value >= 0.5f;
            updateState();
            break;
        case InputLevel:
        {
            const float gain = std::pow (10.0f, 0.05f * plain);
            // The sign of inputGain carries the polarity, so a level change has to put it back or
            // it would undo an active inversion. At 18 dB the gain is about 7.94, stored as -7.94
            // when inverted.
            each ([gain] (IRCabinetProcessor<float, 1>& c) { c.inputGain = c.isPhaseInverted() ? -gain : gain; });
            break;
        }
        case Resonance:
            each ([value] (IRCabinetProcessor<float, 1>& c) { c.resonanceMix = value; });
            break;
        case HpfFrequency:
            channelPair.setHighPassFrequency (plain);
            // The lowest setting means no high-pass at all rather than one at 10 Hz, so its mix
            // goes to 0. The low-pass does the same at its highest setting.
            if (value == 0.0f)
                each ([] (IRCabinetProcessor<float, 1>& c) { c.setHighPassMix (0.0f); });
            break;
        case LpfFrequency:
            channelPair.setLowPassFrequency (plain);
            if (value == 1.0f)
                each ([] (IRCabinetProcessor<float, 1>& c) { c.setLowPassMix (0.0f); });
            break;
        case Delay:
            channelPair.setDelay (plain);
            break;
        case Panning:
            channelPair.balance = value;
            break;
        case OutputLevel:
            each ([value] (IRCabinetProcessor<float, 1>& c) { c.outputGain = value; });
            break;
        case Phase:
            channelPair.setPhaseInverted (value >= 0.5f);
            break;
        case Solo:
            solo = value >= 0.5f;
            updateState();
            break;
        default:
            break; // "Consolidate": the consolidated form is not built
    }
}

void Kavro<float, 1, 1>::updateState()
{
    // Solo wins over Status: a soloed cabinet sounds even when switched off, and the pair is muted
    // only when both are off.
    channelPair.setState (solo || status ? ProcessingMode::Active : ProcessingMode::Mute);
}

void Kavro<float, 1, 1>::prepareForSampleRate (float rate)
{
    channelPair.setSampleRate (rate);
    // The response lives only in the convolvers: load the file again at the new rate. A file that
    // fails now keeps the response playing.
    const Variant path = getMetadataValue (pathKey);
    // Storing the unchanged path is what triggers the reload. The load uses getSampleRate() rather
    // than the argument here, so that getter must already return the new rate.
    setMetadata (pathKey, path);
}

void Kavro<float, 1, 1>::prepareForBlockSize (int n) { channelPair.setMaximumBlockSize (n); }

void Kavro<float, 1, 1>::resetState() { channelPair.reset(); }

void Kavro<float, 1, 1>::renderMono (const float* in, float* out, int n) { channelPair.processMono (in, out, n); }

void Kavro<float, 1, 1>::renderMonoToStereo (const float* in, float* out1, float* out2, int n)
{
    channelPair.processMonoToStereo (in, out1, out2, n);
}

void Kavro<float, 1, 1>::renderDual (const float* in1, const float* in2, float* out1, float* out2, int n)
{
    channelPair.processDual (in1, in2, out1, out2, n);
}
} // namespace Vantor
