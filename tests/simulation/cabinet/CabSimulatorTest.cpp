/*
 * Drives the whole cabinet simulator through its public parameters, metadata and process calls,
 * then looks inside at the mergers, cabinets and convolvers to see what changed. Cabinets are
 * addressed as (cabinet, side), and each side has a merger whose slot 0 plays cabinet 0 and slot 1
 * plays cabinet 1, from either the internal or the external source. Several tests depend on order:
 * a setting is changed while its source is out of play, and the effect is checked once that source
 * returns. Others check that switching and processing allocate nothing, also while a second thread
 * moves the parameters.
 */
#include "simulation/cabinet/CabSimulator.h"

#include "tests/effects/ProcessingBlockProperties.h"
#include "tests/simulation/cabinet/AudioFixtures.h"
#include "tests/support/AllocationCounter.h"
#include "tools/render/cabinet/CabinetRender.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using Vantor::ProcessingMode;
using Vantor::String;
using Vantor::Variant;
using namespace VantorTest;

namespace
{
// Constructs at 44100 Hz and then applies rate, block size and shape through the setters, so each
// test starts from a simulator that has already been through those changes. Blocks passed to it
// should not exceed the given size.
std::unique_ptr<CabSimulator> makeSimulator (float rate, int block = 512, int shape = Vantor::ChannelShape::Mono)
{
    auto p = std::make_unique<CabSimulator> (44100.0f);
    p->setSampleRate (rate);
    p->setMaximumBlockSize (block);
    p->setShape (shape);
    return p;
}

// Writes a mono 16-bit file into the test temp directory and returns its path. The caller removes
// the file, and each test uses its own name so that runs do not overwrite each other's files.
std::string writeWave (const std::string& name, int frames, int rate)
{
    Wave w;
    w.rate = rate;
    for (int i = 0; i < frames; ++i)
    {
        // The sine is zero at i = 0, so the first sample is exactly the 0.9 spike and the later
        // ones stay within 0.4. Nothing reaches full scale, so the conversion to 16 bits cannot
        // overflow: 0.9 becomes 29490.
        const float v = (i == 0 ? 0.9f : 0.0f) + 0.4f * std::exp (-0.004f * i) * std::sin (0.15f * i);
        le (w.data, (std::uint16_t) (std::int16_t)std::lround (v * 32767.0f), 2);
    }
    const std::string path = testing::TempDir() + name;
    const Bytes bytes = w.bytes();
    std::FILE* f = std::fopen (path.c_str(), "wb");
    std::fwrite (bytes.data(), 1, bytes.size(), f);
    std::fclose (f);
    return path;
}

Variant text (const std::string& s)
{
    return Variant (String (s.c_str()));
}
} // namespace

TEST (CabSimulator, DeclaresItsParametersAndMetadata)
{
    CabSimulator sim (44100.0f);
    EXPECT_EQ (sim.getName(), String ("CabSimulator"));
    // Rows stand in parameter index order. The value column is a 0 to 1 position, whereas min and
    // max are in the parameter's own units, which is why the HPF rows can have a default of 0 with
    // a range of 20 to 400.
    struct Row
    {
        const char* name;
        float value, min, max;
    } rows[] = {{"Cab Status", 1, 0, 1},     {"Cab Model", 0, 0, 1},      {"Cab Mic X", 0.3f, 0, 1},
                {"Cab Mic Y", 0.5f, 0, 1},   {"Cab Mic Z", 0, 0, 1},      {"Cab Mic W", 0, 0, 1},
                {"Cab HPF", 0, 20, 400},     {"Cab LPF", 1, 4000, 22050}, {"Cab Resonance", 0, 0, 1},
                {"Cab Phase", 0, 0, 1},      {"Cab Level", 0.5f, 0, 1},   {"Cab2 Model", 0, 0, 1},
                {"Cab2 Mic X", 0.3f, 0, 1},  {"Cab2 Mic Y", 0.5f, 0, 1},  {"Cab2 Mic Z", 0, 0, 1},
                {"Cab2 Mic W", 0, 0, 1},     {"Cab2 HPF", 0, 20, 400},    {"Cab2 LPF", 1, 4000, 22050},
                {"Cab2 Resonance", 0, 0, 1}, {"Cab2 Phase", 0, 0, 1},     {"Cab2 Level", 0.5f, 0, 1},
                {"Balance", 0, 0, 1}};
    // Stops here on a wrong count, because the loop below indexes both the simulator and the table
    // up to 21.
    ASSERT_EQ (sim.getNumParameters(), 22);
    for (int i = 0; i < 22; ++i)
    {
        EXPECT_EQ (sim.getParameter (i)->name, String (rows[i].name)) << i;
        EXPECT_FLOAT_EQ (sim.getParameterDefault (i), rows[i].value) << i;
        EXPECT_FLOAT_EQ (sim.getParameterRange (i).min, rows[i].min) << i;
        EXPECT_FLOAT_EQ (sim.getParameterRange (i).max, rows[i].max) << i;
    }

    const char* keys[] = {"IRPath",           "InternalCabinet",  "AmpLock",     "IRPath2",
                          "InternalCabinet2", "CabsLinkDistance", "CabsLinkHPF", "CabsLinkLPF"};
    for (const char* key : keys)
        EXPECT_TRUE (sim.getCurrentProgram().hasMetadata (key)) << key;
    EXPECT_EQ (sim.getMetadataValue ("InternalCabinet").getString(), String ("Cab 1"));
    EXPECT_TRUE (sim.getMetadataValue ("AmpLock").isBool());
    EXPECT_EQ (sim.getMetadataValue ("IRPath2").getString(), String (""));

    // At the default level an internal cabinet plays at -18 dB, a file at 0 dB.
    EXPECT_NEAR (sim.getInternalCabinet (0, 0).getCore (0).getRadialProcessor().getStage().inputGain.load(),
                 std::pow (10.0f, -0.9f), 1e-6f);
    // A gain of 1 is 0 dB; the internal figure above is 10^(-18/20) = 10^-0.9, about 0.126.
    EXPECT_NEAR (sim.getExternalCabinet (1, 1).getChannelPair().getCabinet (0).inputGain.load(), 1.0f, 1e-6f);
}

// A refused value must leave both the stored metadata and the playing response as they were, and
// the message must name the reason.
TEST (CabSimulator, RefusesBadMetadataWithItsMessages)
{
    CabSimulator sim (44100.0f);
    const std::string missing = testing::TempDir() + "no-such-cabinet.wav";
    // Copied by value, since a pointer into the live response would show any later change on both
    // sides of the comparison.
    const std::vector<float> before (sim.getInternalCabinet (0, 0).getCore (0).getRadialProcessor().getResponse(),
                                     sim.getInternalCabinet (0, 0).getCore (0).getRadialProcessor().getResponse() +
                                         2048);
    // The cases run in order on one simulator. 'Cab 106' is one past the last key, and a number
    // given as a name ends up as an empty name in the message. The two filter links insist on a
    // boolean, while AmpLock also accepts text. An empty path is accepted and not looked up as a
    // missing file.
    struct Case
    {
        const char* key;
        Variant value;
        bool ok;
        std::string message;
    } cases[] = {
        {"InternalCabinet", text ("Cab 106"), false, "Cabinet named 'Cab 106' does not exist"},
        {"InternalCabinet2", Variant (3), false, "Cabinet named '' does not exist"},
        {"CabsLinkLPF", Variant (1), false, "CabsLinkLPF metadata value must be a boolean value"},
        {"CabsLinkHPF", text ("yes"), false, "CabsLinkHPF metadata value must be a boolean value"},
        {"CabsLinkDistance", Variant (true), true, "OK"},
        {"AmpLock", text ("anything"), true, "OK"},
        {"IRPath", text (missing), false, "File: " + missing + " does not exist"},
        {"IRPath2", text (""), true, "OK"},
        {"InternalCabinet2", text ("Cab 105"), true, "OK"},
    };
    for (const auto& c : cases)
    {
        const Vantor::Result r = sim.setMetadata (c.key, c.value);
        EXPECT_EQ (r.success, c.ok) << c.key;
        EXPECT_EQ (std::string (r.message.toUTF8()), c.message) << c.key;
    }
    EXPECT_EQ (sim.getMetadataValue ("InternalCabinet").getString(), String ("Cab 1"));
    EXPECT_EQ (sim.getMetadataValue ("IRPath").getString(), String (""));
    // Cabinet 0 is the one to compare, because its changes above were both refused; cabinet 1 did
    // accept 'Cab 105'. The match is exact, sample for sample.
    const float* after = sim.getInternalCabinet (0, 0).getCore (0).getRadialProcessor().getResponse();
    for (int n = 0; n < 2048; ++n)
        ASSERT_EQ (after[n], before[(std::size_t)n]);
}

// Model and status parameters act as switches with their threshold at 0.5, and that value itself
// counts as on. One model change must reach the mergers of both sides.
TEST (CabSimulator, ChoosesSourcesAndBalancesTheCabinets)
{
    CabSimulator sim (44100.0f);
    auto& left = sim.getMerger (0);
    auto& right = sim.getMerger (1);
    sim.setParameter (CabSimulator::CabModel, 0.49f);
    EXPECT_EQ (left.getProcessor (0), &sim.getInternalCabinet (0, 0));
    sim.setParameter (CabSimulator::CabModel, 0.5f);
    EXPECT_EQ (left.getProcessor (0), &sim.getExternalCabinet (0, 0));
    EXPECT_EQ (right.getProcessor (0), &sim.getExternalCabinet (0, 1));
    sim.setParameter (CabSimulator::Cab2Model, 1.0f);
    EXPECT_EQ (right.getProcessor (1), &sim.getExternalCabinet (1, 1));

    // The gains are 1 - balance and balance, so 0.25 gives 0.75 and 0.25. At either end only the
    // audible slot runs, and the slot column is checked for those rows alone.
    struct Case
    {
        float balance, gain0, gain1;
        bool both;
        int slot;
    } cases[] = {{0.0f, 1.0f, 0.0f, false, 0}, {1.0f, 0.0f, 1.0f, false, 1}, {0.25f, 0.75f, 0.25f, true, 0}};
    for (const auto& c : cases)
    {
        sim.setParameter (CabSimulator::Balance, c.balance);
        for (auto* m : {&left, &right})
        {
            EXPECT_FLOAT_EQ (m->getGain (0), c.gain0) << c.balance;
            EXPECT_FLOAT_EQ (m->getGain (1), c.gain1) << c.balance;
            EXPECT_EQ (m->runsBoth(), c.both) << c.balance;
            if (!c.both)
            {
                EXPECT_EQ (m->getSelectedSlot(), c.slot) << c.balance;
            }
        }
    }

    sim.setParameter (CabSimulator::CabStatus, 0.4f);
    EXPECT_EQ (sim.getState(), ProcessingMode::Bypass);
    sim.setParameter (CabSimulator::CabStatus, 0.5f);
    EXPECT_EQ (sim.getState(), ProcessingMode::Active);
}

// An internal cabinet that is out of play does not follow the microphone, but it must pick up the
// latest position when it is selected again.
TEST (CabSimulator, AMicrophoneMovedWhileExternalTakesEffectWhenSwitchedBack)
{
    auto sim = makeSimulator (48000.0f, 256);
    std::vector<float> block (256, 0.1f);
    sim->setParameter (CabSimulator::CabModel, 1.0f);
    sim->setParameter (CabSimulator::CabMicX, 0.9f);
    // 60 blocks of 256 samples are 0.32 s at 48 kHz, which gives a wrongly running internal
    // cabinet time to take up the new position and fail the check below.
    for (int k = 0; k < 60; ++k)
        sim->processMono (block.data(), block.data(), 256);
    auto& engine = sim->getInternalCabinet (0, 0);
    EXPECT_FALSE (engine.getCrossfader().isFading());
    EXPECT_NE (engine.getCrossfader().getCurrent().getParameterValue (Vantor::Lorvex4::X), 0.9f);
    sim->setParameter (CabSimulator::CabModel, 0.0f);
    // The same length again, now with the internal cabinet playing, lets the fade to the new
    // position finish, so the current response is the one at 0.9.
    for (int k = 0; k < 60; ++k)
        sim->processMono (block.data(), block.data(), 256);
    EXPECT_EQ (engine.getCrossfader().getCurrent().getParameterValue (Vantor::Lorvex4::X), 0.9f);
    // Mono never ran the right side.
    EXPECT_NE (sim->getInternalCabinet (0, 1).getCrossfader().getCurrent().getParameterValue (Vantor::Lorvex4::X),
               0.9f);
}

// A source that a slot did not play follows every new rate and block size, so bringing it in (a
// host may do so on its audio thread) allocates nothing and plays at the rate in force.
TEST (CabSimulator, ASourceSwitchAfterANewRateOrBlockSizeAllocatesNothing)
{
    const std::string path = writeWave ("cabsim-switch.wav", 2048, 44100);
    auto sim = makeSimulator (44100.0f, 256);
    ASSERT_TRUE (sim->setMetadata ("IRPath2", text (path)).success);
    // At 0.5 both slots run, so cabinet 1 is audible and its source switch concerns a slot in use.
    sim->setParameter (CabSimulator::Balance, 0.5f);
    // Both changes come while the external source of cabinet 1 is out of play. It must prepare for
    // them now, since the switch below has no allowance for allocating.
    sim->setSampleRate (96000.0f);
    sim->setMaximumBlockSize (1024);
    std::vector<float> in (1024), out (1024);
    for (int i = 0; i < 1024; ++i)
        in[(std::size_t)i] = 0.3f * std::sin (0.05f * float (i));
    EXPECT_NO_ALLOCATION (sim->setParameter (CabSimulator::Cab2Model, 1.0f));
    auto& external = sim->getExternalCabinet (1, 0);
    ASSERT_EQ (sim->getMerger (0).getProcessor (1), &external);
    EXPECT_EQ (external.getSampleRate(), 96000.0f);
    // 2048 frames at 44100 Hz become about 2048 * 96000 / 44100 = 4458 at 96 kHz. A length above
    // 4096 shows that the file was converted to the new rate, with some room left for trimming the
    // tail.
    EXPECT_GT (external.getChannelPair().getCabinet (0).getLatestConvolver().getImpulseLength(), 4096);

    // And back: the internal cabinet followed the rate while out of play.
    EXPECT_NO_ALLOCATION (sim->setParameter (CabSimulator::CabModel, 1.0f));
    // This time the internal source of cabinet 0 is the one out of play while the rate and block
    // size change.
    sim->setSampleRate (48000.0f);
    sim->setMaximumBlockSize (512);
    EXPECT_NO_ALLOCATION (sim->setParameter (CabSimulator::CabModel, 0.0f));
    EXPECT_NO_ALLOCATION (sim->setParameter (CabSimulator::Cab2Model, 0.0f));
    // Sources of both cabinets and both sides are sampled here, so a rate change that reached only
    // the playing ones would show.
    EXPECT_EQ (sim->getInternalCabinet (0, 0).getSampleRate(), 48000.0f);
    EXPECT_EQ (sim->getInternalCabinet (1, 1).getSampleRate(), 48000.0f);
    EXPECT_EQ (sim->getExternalCabinet (0, 1).getSampleRate(), 48000.0f);
    EXPECT_NO_ALLOCATION (sim->processMono (in.data(), out.data(), 512));
    float peak = 0.0f;
    for (int i = 0; i < 512; ++i)
    {
        ASSERT_TRUE (std::isfinite (out[(std::size_t)i]));
        peak = std::max (peak, std::abs (out[(std::size_t)i]));
    }
    // Guards against a switch that leaves finite but silent output.
    EXPECT_GT (peak, 0.01f);
    std::remove (path.c_str());
}

// Both sides get the same input and must give bit-identical output. The settings are changed
// before the first block, so the comparison also covers any fades they start: left and right have
// to move in step.
TEST (CabSimulator, StereoPlaysBothSidesAlike)
{
    auto sim = makeSimulator (48000.0f, 256, Vantor::ChannelShape::Stereo);
    sim->setParameter (CabSimulator::CabMicX, 0.8f);
    sim->setParameter (CabSimulator::Balance, 0.3f);
    sim->setParameter (CabSimulator::Cab2MicY, 0.1f);
    sim->setMetadata ("InternalCabinet2", text ("Cab 57"));
    std::vector<float> in (256), a (256), b (256);
    for (int k = 0; k < 100; ++k)
    {
        // The phase runs on across blocks (256 * k + i), so the input has no jump at a block edge.
        for (int i = 0; i < 256; ++i)
            in[(std::size_t)i] = 0.3f * std::sin (0.05f * float (256 * k + i));
        sim->processStereo (in.data(), in.data(), a.data(), b.data(), 256);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (a[(std::size_t)i], b[(std::size_t)i]) << k;
    }
}

// Follows one file through three rates: it loads at the first, is converted for the second, and is
// missing at the third.
TEST (CabSimulator, FilesLoadAndARefusedReloadKeepsWhatPlayedAndIsReported)
{
    const std::string path = writeWave ("cabsim-response.wav", 2048, 44100);
    auto sim = makeSimulator (44100.0f);
    ASSERT_TRUE (sim->setMetadata ("IRPath", text (path)).success);
    sim->setParameter (CabSimulator::CabModel, 1.0f);
    // This reference is kept across the reloads, while the convolver is fetched anew in each check
    // because a reload may replace it. Side 1 is used to show that a file reaches more than the
    // first side.
    const auto& cabinet = sim->getExternalCabinet (0, 1).getChannelPair().getCabinet (0);
    EXPECT_GT (cabinet.getLatestConvolver().getImpulseLength(), 1000);

    // A new rate loads the file again at that rate.
    sim->setSampleRate (48000.0f);
    // 2048 * 48000 / 44100 is about 2229, so passing 2048 means the response was converted and not
    // merely kept.
    EXPECT_GT (cabinet.getLatestConvolver().getImpulseLength(), 2048);
    EXPECT_TRUE (sim->getLoadResult().success);

    // Gone before the next rate: the loaders keep their response and the failure is kept.
    std::remove (path.c_str());
    // The rate change itself has no return value, so the failed load can only be seen through
    // getLoadResult.
    sim->setSampleRate (96000.0f);
    EXPECT_FALSE (sim->getLoadResult().success);
    EXPECT_EQ (std::string (sim->getLoadResult().message.toUTF8()), "File: " + path + " does not exist");
    EXPECT_GT (cabinet.getLatestConvolver().getImpulseLength(), 2048);
    // The path stays stored after the failure, and so still names the missing file.
    EXPECT_EQ (sim->getMetadataValue ("IRPath").getString(), String (path.c_str()));
}

// This thread plays the audio while another keeps moving parameters. The results show allocations
// and broken samples.
TEST (CabSimulator, ParameterChangesFromAnotherThreadConcurrency)
{
    auto sim = makeSimulator (48000.0f, 128, Vantor::ChannelShape::Stereo);
    std::atomic<bool> done{false};
    std::thread knobs (
        [&]
        {
            // The four periods 50, 9, 11 and 5 line up again only after 4950 steps, so the
            // settings meet in many combinations, and each one reaches both 0 and 1.
            for (int i = 0; !done.load(); ++i)
            {
                sim->setParameter (CabSimulator::CabMicX, float (i % 50) / 49.0f);
                sim->setParameter (CabSimulator::Cab2MicZ, float (i % 9) / 8.0f);
                sim->setParameter (CabSimulator::Balance, float (i % 11) / 10.0f);
                sim->setParameter (CabSimulator::CabLPF, float (i % 5) / 4.0f);
                std::this_thread::yield();
            }
        });
    std::vector<float> l (128), r (128);
    std::int64_t allocations = 0;
    // Collected in a flag instead of asserted inside the loop: a fatal assertion would return
    // while the thread is still joinable, and destroying such a std::thread ends the program.
    bool finite = true;
    for (int k = 0; k < 1500; ++k)
    {
        // Refilled for each block, because the processing below writes its output over the input.
        for (int i = 0; i < 128; ++i)
            l[(std::size_t)i] = r[(std::size_t)i] = 0.2f * std::sin (0.03f * float (128 * k + i));
        // Created after the fill and read straight after the call, so the count covers the
        // processing alone.
        AllocationGuard guard;
        sim->processStereo (l.data(), r.data(), l.data(), r.data(), 128);
        allocations += guard.count();
        for (int i = 0; i < 128; ++i)
            finite = finite && std::isfinite (l[(std::size_t)i]) && std::isfinite (r[(std::size_t)i]);
    }
    done = true;
    knobs.join();
    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (finite);
}

// Three constructors race for the shared catalogue, and each simulator must end up with the same
// grid pointer.
TEST (CabSimulator, SimulatorsBuiltAtOnceShareOneCatalogueThread)
{
    // Run alone (as ctest does), this is the process's first use of the catalogue.
    std::unique_ptr<CabSimulator> built[3];
    std::thread threads[3];
    // Each thread writes only its own element, with i captured by value, and the joins come before
    // the elements are read. No lock is needed.
    for (int i = 0; i < 3; ++i)
        threads[i] = std::thread ([&built, i] { built[i] = std::make_unique<CabSimulator> (44100.0f); });
    for (auto& t : threads)
        t.join();
    const Vantor::RadialIRSet* grid = CabinetHandler::getInstance().getIRHandler();
    for (const auto& sim : built)
    {
        ASSERT_NE (sim, nullptr);
        EXPECT_EQ (sim->getInternalCabinet (1, 1).getIRHandler(), grid);
    }
}

TEST (CabSimulator, TheTestPhraseDarkensTowardsTheEdgeAndADragDoesNotClick)
{
    namespace render = Vantor::CabinetRender;
    // Renders three seconds of the named position at 48 kHz and measures it. A name that is not in
    // the list gives default numbers, so a renamed position shows up in the checks below and not
    // as a lookup error.
    const auto at = [] (const char* name)
    {
        for (const auto& p : render::positions())
            if (p.name == name)
                return render::measure (render::render (p, 48000.0, 3.0), 48000.0);
        return render::Numbers{};
    };
    const auto centre = at ("centre"), edge = at ("edge"), drag = at ("drag");
    // Sanity limits first: the comparisons after this loop mean little if a render is silent,
    // close to full scale or not finite.
    for (const auto& n : {centre, edge, drag})
    {
        EXPECT_TRUE (n.finite);
        EXPECT_GT (n.rmsDb, -40.0);
        EXPECT_LT (n.peakDb, -3.0);
    }
    // The centre must carry at least 3 dB more high-frequency share than the edge.
    EXPECT_GT (centre.highShareDb, edge.highShareDb + 3.0);
    // The phrase's own attacks set the largest fourth difference; the drag adds none of its own.
    EXPECT_LT (drag.clickRatio, 1.2 * std::max (centre.clickRatio, edge.clickRatio));
}

// Runs the shared block checks on two set-ups: a plain mono simulator, and a stereo one that mixes
// an internal with an external cabinet.
VANTOR_PROCESSING_BLOCK_PROPERTIES (
    CabSimulatorProperties,
    ::testing::Values (BlockCase ("mono",
                                  [] { return std::unique_ptr<Vantor::AudioProcessor> (makeSimulator (48000.0f)); })
                           .withSplitTolerance (2e-5),
                       BlockCase ("stereoBothCabinets",
                                  []
                                  {
                                      auto p = makeSimulator (44100.0f, 512, Vantor::ChannelShape::Stereo);
                                      // Away from 0 and 1, so both cabinets run and are mixed 0.6
                                      // to 0.4.
                                      p->setParameter (CabSimulator::Balance, 0.4f);
                                      p->setParameter (CabSimulator::Cab2Model, 1.0f);
                                      return std::unique_ptr<Vantor::AudioProcessor> (std::move (p));
                                  })
                           .withSplitTolerance (2e-5)
                           .withDoubleEntries()
                           .withParameterChanges (
                               [] (Vantor::AudioProcessor& p, int step) {
                                   // Moves the microphone by 0.01 per step, so the checks also
                                   // meet a position that keeps changing.
                                   static_cast<CabSimulator&> (p).setParameter (CabSimulator::CabMicY, 0.01f * step);
                               })));
