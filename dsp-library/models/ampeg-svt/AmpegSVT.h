#pragma once

#include "dsp-library/core/RequestServicer.h"
#include "dsp-library/AudioProcessorLite.h"
#include "dsp-library/devices/ParametricPushPullPentodeCoupledStages.h"
#include "dsp-library/devices/RationalSoftClipper.h"
#include "dsp-library/filters/FilterFactorizerWrapper.h"
#include "dsp-library/filters/VicanekFilter.h"
#include "dsp-library/models/ampeg-svt/AmpegSVTInputFilter.h"
#include "dsp-library/models/ampeg-svt/AmpegSVTInterstage23Channel1.h"
#include "dsp-library/models/ampeg-svt/AmpegSVTLinearizedPowerAmp.h"
#include "dsp-library/models/ampeg-svt/AmpegSVTMidControlChannel1.h"
#include "dsp-library/models/ampeg-svt/AmpegSVTTonestackChannel1.h"
#include "dsp-library/triode/CathodeFollowerUnbypassedCathodeInputStage.h"
#include "dsp-library/triode/CathodyneStage.h"
#include "dsp-library/triode/UnbypassedCathodeTriodeStage.h"

#include <array>
#include <atomic>
#include <memory>

namespace VantorLib
{
// The bass amplifier model, channel 1 of a two-channel bass head, mono, double samples:
// input network, triode with cathode follower, interstage network (gain, ultra low, ultra high),
// second triode, tone stack, mid control, split-load inverter, rational soft clipper,
// linearised power-amp response, push-pull pentodes, then a 50 Hz ultra-low peak, fixed trims,
// two voicing peaks (Ch1 Mode off) and the output gain of 0.001. Channel 2 is not modelled:
// it passes the input times 0.001. Seventeen parameters (see ModelParameterTable::ampegSVT).
// The pentode curves of types 0 to 2 are swept once per process, at the first construction; the
// push stage plays the curve of the pull-side law constants and the pull stage that of the push
// side (types 3 to 6 stay silent and cannot be selected).
//
// Real time: construction allocates and sweeps (message thread). renderMono, reset and
// setParameter never allocate, lock or wait. setParameter and setSampleRate may run on any
// thread, also during rendering, the audio thread included: each stores a request; whoever finds
// the control side free applies every pending one and publishes one settings record through a
// triple buffer (the three wrapped stages through their own), which renderMono takes at the start
// of its next block; requests a busy caller leaves behind are applied there. The audio-side
// stages (tube stages, realisations, histories) are touched only by renderMono, reset and
// setSampleRate, which the owner calls one at a time. A sample rate that is not finite and
// positive is ignored.
class AmpegSVT : public AudioProcessorLite<double>
{
public:
    static constexpr int numModelParameters = 17;
    static constexpr double outputGain = 0.001;

    enum Index
    {
        statusIndex,
        channelIndex,
        modeIndex,
        gainIndex,
        ultraLowIndex,
        ultraHighIndex,
        bassIndex,
        midsIndex,
        midRangeIndex,
        trebleIndex,
        volumeIndex,
        saturationIndex,
        balanceIndex,
        biasMainIndex,
        biasPushIndex,
        biasPullIndex,
        pentodesTypeIndex
    };

    // Everything setParameter and setSampleRate derive for the audio path, published as a whole.
    struct Settings
    {
        int channel = 0;
        bool modeOn = false;
        double gainStageDrive = 2.0;
        double toneStackDrive = 0.5;
        double volume = 0.01;
        double ultraHighTrim = 1.0;
        double ultraLowTrim = 1.0;
        double modeTrim = 1.0;
        RationalSoftClipper clipper;
        double inputDenominator[3]{}, inputNumerator[3]{};
        double powerDenominator[3]{}, powerNumerator[3]{};
        VicanekFilter<double> ultraLow;
        VicanekFilter<double> voicing[2];
        float biasMain = 0.5f, biasPush = 0.5f, biasPull = 0.5f;
        int pentodeType = 1;
    };

    using Interstage = FilterFactorizerWrapper<double, AmpegSVTInterstage23Channel1, 6>;
    using MidControl = FilterFactorizerWrapper<double, AmpegSVTMidControlChannel1, 4>;
    using ToneStack = FilterFactorizerWrapper<double, AmpegSVTTonestackChannel1, 7>;

    explicit AmpegSVT (float sampleRate);
    ~AmpegSVT() override;

    void setSampleRate (float rate) override;
    void setParameter (std::int32_t index, float value) override;
    void reset() override;
    void renderMono (const double* input, double* output, std::int32_t count) override;
    // The same chain one sample at a time through every stage (the reference renderMono matches
    // bit for bit; it runs the stages block by block).
    void renderMonoBySample (const double* input, double* output, std::int32_t count);

    // The settings as the control side last derived them (call while nobody changes parameters).
    const Settings& getControlSettings() const noexcept { return control; }
    // The settings the audio path plays (audio thread, or while nothing renders).
    const Settings& getPlayingSettings() const noexcept { return playing; }
    float getWorkingRate() const noexcept { return controlRate; }

    Interstage& getInterstageFilter() noexcept { return *interstageFilter; }
    MidControl& getMidControl() noexcept { return *midControl; }
    ToneStack& getToneStack() noexcept { return *toneStack; }
    // The control side's stages, whose coefficients the audio side plays after the next take.
    const AmpegSVTInputFilter& getInputFilter() const noexcept { return *inputFilterControl; }
    const AmpegSVTLinearizedPowerAmp& getPowerAmpFilter() const noexcept { return *powerAmpFilterControl; }
    const CathodeFollowerUnbypassedCathodeInputStage& getInputStage() const noexcept { return *inputStage; }
    const UnbypassedCathodeTriodeStage& getGainStage() const noexcept { return *gainStage; }
    const CathodyneStage& getPhaseInverter() const noexcept { return *phaseInverter; }
    ParametricPushPullPentodeCoupledStages& getPowerStage() noexcept { return *powerStage; }

private:
    double processSample (double x) noexcept;
    void runUltraLow (double* y, std::int32_t count) noexcept;

    // Control side (whoever holds the request service).
    void requestAndService();
    void applyRequests();
    void applyParameter (int index, float value);
    void applyRate (float rate);
    // Audio side.
    void takeSettings() noexcept;
    void installSettings (const Settings& s) noexcept;

    static bool isUsableRate (float rate) noexcept { return rate > 0.0f && rate <= 1.0e7f; }

    // Audio-side stages.
    std::unique_ptr<AmpegSVTInputFilter> inputFilter;
    std::unique_ptr<Interstage> interstageFilter;
    std::unique_ptr<MidControl> midControl;
    std::unique_ptr<ToneStack> toneStack;
    std::unique_ptr<AmpegSVTLinearizedPowerAmp> powerAmpFilter;
    std::unique_ptr<CathodeFollowerUnbypassedCathodeInputStage> inputStage;
    std::unique_ptr<UnbypassedCathodeTriodeStage> gainStage;
    std::unique_ptr<CathodyneStage> phaseInverter;
    std::unique_ptr<ParametricPushPullPentodeCoupledStages> powerStage;
    Array<VicanekFilter<double>> voicingFilters;
    VicanekFilter<double> ultraLowFilter;
    Settings playing;

    // Control side: its own copies of the two directly played stages, recomputed here and
    // handed over by value, so the audio side never reads a half-written coefficient.
    std::unique_ptr<AmpegSVTInputFilter> inputFilterControl;
    std::unique_ptr<AmpegSVTLinearizedPowerAmp> powerAmpFilterControl;
    Settings control;
    float controlRate;

    // Triple buffer of settings records: the audio side owns `current`, the publisher `spare`.
    static constexpr int newRecordFlag = 4;
    static constexpr int recordIndexMask = 3;
    Settings records[3];
    int currentRecord = 0;
    std::atomic<int> latestRecord{1};
    int spareRecord = 2;

    // Requests.
    std::array<std::atomic<float>, numModelParameters> requestedValues;
    std::array<std::atomic<bool>, numModelParameters> valueDirty{};
    std::atomic<float> requestedRate{0.0f};
    std::atomic<bool> rateDirty{false};
    RequestServicer requests;
};
} // namespace VantorLib
