#include "framework/MidiLearnHandler.h"

#include "core/JSON.h"
#include "tests/core/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <limits>
#include <sys/resource.h>

using Vantor::File;
using Vantor::JSON;
using Vantor::MidiBinding;
using Vantor::MidiLearnHandler;
using Vantor::Program;
using Vantor::String;
using Vantor::Variant;
using VantorTest::TemporaryFolder;

namespace
{
constexpr const char* invalidData = "The selected file doesn't contain valid MIDI bindings data";

Program makeProgram()
{
    Program program ("Default", 4, "Test App");
    program.defineParameter (0, "Gain", 0.5f, Vantor::ParameterRange());
    program.defineParameter (1, "Delay Time", 0.5f, Vantor::ParameterRange());
    return program;
}

struct BindingsFile : ::testing::Test
{
    TemporaryFolder folder;
    std::string path = folder / "GlobalMidiBindings.rlmb";
    File file{String (path.c_str())};

    // A handler whose global file holds text at start-up.
    std::unique_ptr<MidiLearnHandler> handlerWith (const std::string& text)
    {
        TemporaryFolder::writeFile (path, text);
        return std::make_unique<MidiLearnHandler> (makeProgram(), file, String ("MIDI Bindings"));
    }

    static int countGlobal (const MidiLearnHandler& h)
    {
        int n = 0;
        for (const auto* entry : h.getGlobalControllerBindings())
            n += entry->value.size();
        for (const auto* entry : h.getGlobalProgramChangeBindings())
            n += entry->value.size();
        return n;
    }
};

constexpr const char* example = "{ \"CC\" : [ { \"64\" : \"Preset - Next\", \"Min\" : 0, \"Max\" : 1.000000, \"Data\" "
                                ": null, \"Tap\" : false } ] }";

TEST_F (BindingsFile, LoadsAtStartUpAndWritesTheSameText)
{
    auto h = handlerWith (example);
    const MidiBinding* b = h->findBinding (1, 0, MidiBinding::presetNext, 64);
    ASSERT_NE (b, nullptr);
    EXPECT_EQ (b->scope, 1);
    EXPECT_EQ (b->messageType, 0);

    TemporaryFolder::writeFile (path, "changed");
    ASSERT_TRUE (h->saveGlobalBindings().success);
    EXPECT_EQ (TemporaryFolder::readFile (path), example); // one line, no line end
}

TEST_F (BindingsFile, MissingFileAtStartUpThenCreatedByTheFirstGlobalChange)
{
    MidiLearnHandler h (makeProgram(), file, String ("MIDI Bindings"));
    EXPECT_EQ (countGlobal (h), 0);
    EXPECT_FALSE (std::filesystem::exists (path));

    const Vantor::Result missing = h.loadGlobalBindings (file);
    EXPECT_EQ (missing.message, String ("File does not exist: ") + file.getPath());

    MidiBinding gain;
    gain.scope = 1;
    gain.target = 0;
    h.startLearning (gain);
    h.learn ({1, 5}, true);
    EXPECT_NE (TemporaryFolder::readFile (path).find ("\"PC\" : [ { \"5\" : \"Gain\""), std::string::npos);
}

TEST_F (BindingsFile, RoundTripKeepsSetsOrderAndValues)
{
    MidiLearnHandler h (makeProgram(), file, String ("MIDI Bindings"));
    const struct
    {
        int target, type, number;
        float minimum, maximum;
    } learns[] = {{0, 0, 20, 0.123456f, 0.75f},
                  {1, 0, 20, 100.0f, 2000.0f},
                  {MidiBinding::presetUserSelected, 1, 3, 0, 1},
                  {0, 0, 36, 1.0f, 0.0f},
                  {MidiBinding::tapTempo, 0, 4, 200.0f, 900.0f}};
    for (const auto& l : learns)
    {
        MidiBinding b;
        b.scope = 1;
        b.target = l.target;
        b.minimum = l.minimum;
        b.maximum = l.maximum;
        b.tap = l.target == 1;
        if (l.target == MidiBinding::presetUserSelected)
            b.data = JSON::parse (String ("{ \"Bank\" : \"Rock\", \"Preset\" : \"Lead\" }"));
        h.startLearning (b);
        h.learn ({l.type, static_cast<std::uint8_t> (l.number)}, true);
    }
    const std::string saved = TemporaryFolder::readFile (path);

    MidiLearnHandler reread (makeProgram(), file, String ("MIDI Bindings"));
    ASSERT_TRUE (reread.saveGlobalBindings().success);
    EXPECT_EQ (TemporaryFolder::readFile (path), saved);
    ASSERT_NE (reread.findBinding (1, 0, 1, 20), nullptr);
    EXPECT_TRUE (reread.findBinding (1, 0, 1, 20)->tap);
    EXPECT_FLOAT_EQ (reread.findBinding (1, 0, 0, 20)->minimum, 0.123456f);
    EXPECT_EQ (reread.findBinding (1, 1, MidiBinding::presetUserSelected, 3)->data,
               h.findBinding (1, 1, MidiBinding::presetUserSelected, 3)->data);
}

struct ReadCase
{
    const char* name;
    const char* text;
    const char* message; // null: succeeds
};

class BindingsReader : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P (BindingsReader, FailsWithItsMessageAndKeepsTheBindings)
{
    TemporaryFolder folder;
    const File file (String ((folder / "b.rlmb").c_str()));
    TemporaryFolder::writeFile (folder / "b.rlmb", example);
    MidiLearnHandler h (makeProgram(), file, String ("MIDI Bindings"));

    const Variant value = JSON::parse (String (GetParam().text));
    const Vantor::Result read = h.readBindings (value, false);
    if (GetParam().message == nullptr)
    {
        EXPECT_TRUE (read.success);
        EXPECT_EQ (read.message, String ("OK"));
        return;
    }
    EXPECT_FALSE (read.success);
    EXPECT_EQ (read.message, String (GetParam().message));
    EXPECT_NE (h.findBinding (1, 0, MidiBinding::presetNext, 64), nullptr);

    TemporaryFolder::writeFile (folder / "b.rlmb", GetParam().text);
    EXPECT_EQ (h.loadGlobalBindings (file).message, String (invalidData));
    EXPECT_NE (h.findBinding (1, 0, MidiBinding::presetNext, 64), nullptr);
}

INSTANTIATE_TEST_SUITE_P (
    Messages, BindingsReader,
    ::testing::Values (ReadCase{"EmptyObject", "{ }", "JSON does not contain any CC or PC binding"},
                       ReadCase{"NullCCOnly", "{ \"CC\" : null }", "JSON does not contain any CC or PC binding"},
                       ReadCase{"ArrayRoot", "[ 1 ]", "JSON root is not an Object."},
                       ReadCase{"NumberCC", "{ \"CC\" : 5 }", "CC array not valid."},
                       ReadCase{"ObjectPC", "{ \"CC\" : [ ], \"PC\" : { } }", "PC array not valid."},
                       ReadCase{"EmptyPCOnly", "{ \"PC\" : [ ] }", nullptr}),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (BindingsFile, EmptyPCArrayRemovesEveryGlobalBinding)
{
    auto h = handlerWith (example);
    TemporaryFolder::writeFile (path, "{ \"PC\" : [ ] }");
    ASSERT_TRUE (h->loadGlobalBindings (file).success);
    EXPECT_EQ (countGlobal (*h), 0);
    EXPECT_EQ (h->getGlobalControllerBindings().size(), 0);
}

TEST_F (BindingsFile, UnreadableTextIsInvalidData)
{
    auto h = handlerWith (example);
    TemporaryFolder::writeFile (path, "{ \"CC\" : [ ");
    EXPECT_EQ (h->loadGlobalBindings (file).message, String (invalidData));
    EXPECT_EQ (countGlobal (*h), 1);
}

struct ElementCase
{
    const char* name;
    const char* element;
    int number; // -1: skipped
    float minimum, maximum;
};

class BindingElements : public ::testing::TestWithParam<ElementCase>
{
};

TEST_P (BindingElements, AreReadOrSkipped)
{
    TemporaryFolder folder;
    MidiLearnHandler h (makeProgram(), File (String ((folder / "none.rlmb").c_str())), String ("MIDI Bindings"));
    const std::string text = std::string ("{ \"CC\" : [ ") + GetParam().element + " ] }";
    ASSERT_TRUE (h.readBindings (JSON::parse (String (text.c_str())), false).success);

    int count = 0;
    for (const auto* entry : h.getGlobalControllerBindings())
        for (const auto& b : entry->value)
        {
            ++count;
            EXPECT_EQ (b.number, GetParam().number);
            EXPECT_EQ (entry->key, GetParam().number);
            EXPECT_FLOAT_EQ (b.minimum, GetParam().minimum);
            EXPECT_FLOAT_EQ (b.maximum, GetParam().maximum);
            EXPECT_TRUE (std::isfinite (b.minimum) && std::isfinite (b.maximum)); // FLOAT_EQ takes inf for max
        }
    EXPECT_EQ (count, GetParam().number < 0 ? 0 : 1);
}

#define BINDING(name, rest) "{ \"" name "\" : " rest " }"
INSTANTIATE_TEST_SUITE_P (
    Elements, BindingElements,
    ::testing::Values (
        ElementCase{"Plain", BINDING ("7", "\"Gain\", \"Min\" : 0.25, \"Max\" : 1"), 7, 0.25f, 1.0f},
        ElementCase{"LeadingZeros", BINDING ("007", "\"Gain\", \"Min\" : 0, \"Max\" : 1"), 7, 0.0f, 1.0f},
        ElementCase{"Fraction", BINDING ("7.9", "\"Gain\", \"Min\" : 0, \"Max\" : 1"), 7, 0.0f, 1.0f},
        ElementCase{"Top", BINDING ("127", "\"Tap Tempo\", \"Min\" : 0, \"Max\" : 1"), 127, 0.0f, 1.0f},
        ElementCase{"TooHigh", BINDING ("128", "\"Gain\", \"Min\" : 0, \"Max\" : 1"), -1, 0, 0},
        ElementCase{"Negative", BINDING ("-1", "\"Gain\", \"Min\" : 0, \"Max\" : 1"), -1, 0, 0},
        ElementCase{"Letters", BINDING ("x7", "\"Gain\", \"Min\" : 0, \"Max\" : 1"), -1, 0, 0},
        ElementCase{"NotAnObject", "3", -1, 0, 0},
        ElementCase{"TargetNotText", BINDING ("7", "0, \"Min\" : 0, \"Max\" : 1"), -1, 0, 0},
        ElementCase{"OtherLetterCase", BINDING ("7", "\"gain\", \"Min\" : 0, \"Max\" : 1"), -1, 0, 0},
        ElementCase{"UnknownTarget", BINDING ("7", "\"Volume\", \"Min\" : 0, \"Max\" : 1"), -1, 0, 0},
        ElementCase{"MissingMax", BINDING ("7", "\"Gain\", \"Min\" : 0"), -1, 0, 0},
        ElementCase{"TextMax", BINDING ("7", "\"Gain\", \"Min\" : 0, \"Max\" : \"1\""), -1, 0, 0},
        ElementCase{"RangeLimited", BINDING ("7", "\"Gain\", \"Min\" : 2, \"Max\" : -1"), 7, 1.0f, 0.0f},
        ElementCase{"TapKeepsMilliseconds",
                    BINDING ("7", "\"Delay Time\", \"Min\" : 100, \"Max\" : 2000, \"Tap\" : true"), 7, 100.0f, 2000.0f},
        // Beyond float: the largest float, which is written back as a number (an infinity would be null).
        ElementCase{"TapBeyondFloatKeepsTheLargestFloat",
                    BINDING ("7", "\"Delay Time\", \"Min\" : -1e39, \"Max\" : 1e39, \"Tap\" : true"), 7,
                    -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
        ElementCase{"SecondForTheSameTargetRefused",
                    BINDING ("20", "\"Gain\", \"Min\" : 0.5, \"Max\" : 1") ", " BINDING (
                        "20", "\"Gain\", \"Min\" : 0, \"Max\" : 1"),
                    20, 0.5f, 1.0f}),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (BindingsFile, ExportNamesTheFileOnFailure)
{
    auto h = handlerWith (example);
    const File exported (String ((folder / "copy.rlmb").c_str()));
    ASSERT_TRUE (h->exportGlobalBindings (exported).success);
    EXPECT_EQ (TemporaryFolder::readFile (folder / "copy.rlmb"), example);

    const File nowhere (String ((folder / "missing/copy.rlmb").c_str()));
    EXPECT_EQ (h->exportGlobalBindings (nowhere).message,
               String ("Error writing file: ") + nowhere.getPath() +
                   "\nCheck your user permission for the selected folder and the available drive space.");
    EXPECT_EQ (h->saveGlobalBindings().message, String ("OK"));

    // Importing does not write the global file.
    TemporaryFolder::writeFile (folder / "import.rlmb",
                                "{ \"PC\" : [ { \"9\" : \"Gain\", \"Min\" : 0, \"Max\" : 1 } ] }");
    ASSERT_TRUE (h->loadGlobalBindings (File (String ((folder / "import.rlmb").c_str()))).success);
    EXPECT_EQ (TemporaryFolder::readFile (path), example);
    EXPECT_NE (h->findBinding (1, 1, 0, 9), nullptr);
}

TEST_F (BindingsFile, AFailedSaveLeavesTheOldFileWhole)
{
    auto h = handlerWith (example);
    for (int n = 0; n < 40; ++n) // far more text than the limit below lets through
        h->readBindings (JSON::parse (String ("{ \"CC\" : [ { \"1\" : \"Gain\", \"Min\" : 0, \"Max\" : 1 } ] }")),
                         false);
    MidiBinding gain;
    gain.scope = 0;
    gain.target = 0;
    for (int n = 0; n < 100; ++n)
    {
        gain.target = n % 2;
        h->startLearning (gain);
        h->learn ({0, static_cast<std::uint8_t> (n)}, true); // preset scope: the global file stays
    }
    h->readBindings (JSON::parse (String ("{ \"CC\" : [ { \"1\" : \"Gain\", \"Min\" : 0, \"Max\" : 1 }, { \"2\" : "
                                          "\"Gain\", \"Min\" : 0, \"Max\" : 1 }, { \"3\" : \"Gain\", \"Min\" : 0, "
                                          "\"Max\" : 1 } ] }")),
                     false);

    rlimit previous{};
    ::getrlimit (RLIMIT_FSIZE, &previous);
    const auto oldHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 64;
    ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &small), 0);
    const Vantor::Result saved = h->saveGlobalBindings();
    ::setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, oldHandler);

    EXPECT_FALSE (saved.success);
    EXPECT_EQ (saved.message, String ("Error writing file: ") + file.getPath());
    EXPECT_EQ (TemporaryFolder::readFile (path), example);
}
} // namespace
