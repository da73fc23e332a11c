#include "framework/MidiLearnHandler.h"

#include "core/JSON.h"
#include "core/common/NamedVariant.h"
#include "tests/core/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <vector>

using Vantor::File;
using Vantor::JSON;
using Vantor::MidiBinding;
using Vantor::MidiBindingChangeBroadcaster;
using Vantor::MidiLearnHandler;
using Vantor::MidiLearnMessage;
using Vantor::NamedVariant;
using Vantor::Program;
using Vantor::String;
using Vantor::Variant;
using VantorTest::TemporaryFolder;

namespace
{
constexpr int next = MidiBinding::presetNext;
constexpr int userSelected = MidiBinding::presetUserSelected;
constexpr int tuner = MidiBinding::tunerShowHide;
constexpr int cc = MidiBinding::controlChange;
constexpr int pc = MidiBinding::programChange;

Program makeProgram()
{
    Program program ("Default", 8, "Test App"); // parameters "Parameter 0" to "Parameter 7"
    program.defineMetadata ("MIDI Bindings", Variant());
    return program;
}

Variant chosenPreset (const char* preset)
{
    Vantor::Array<NamedVariant> members;
    members.add (NamedVariant (String ("Bank"), Variant ("Rock")));
    members.add (NamedVariant (String ("Preset"), Variant (preset)));
    return Variant (members);
}

struct Change
{
    bool global;
    int target;
    int kind;
};

struct Recorder : Vantor::MidiBindingChangeListener
{
    void presetBindingChanged (MidiBindingChangeBroadcaster*, const MidiBinding& b, int kind) override
    {
        changes.push_back ({false, b.target, kind});
    }
    void globalBindingChanged (MidiBindingChangeBroadcaster*, const MidiBinding& b, int kind) override
    {
        changes.push_back ({true, b.target, kind});
    }
    std::vector<Change> changes;
};

// A scope's bindings as text, by number: "CC20[5,7] PC3[N]"; N P U T A name the special actions,
// a chosen preset adds its name ("U:Lead"); empty sets stay listed ("CC10[]").
std::string describe (const MidiLearnHandler& handler, bool global)
{
    std::ostringstream out;
    const char* typeNames[] = {"CC", "PC"};
    for (int type = 0; type < 2; ++type)
    {
        const auto& map =
            global ? (type == 0 ? handler.getGlobalControllerBindings() : handler.getGlobalProgramChangeBindings())
                   : (type == 0 ? handler.getPresetControllerBindings() : handler.getPresetProgramChangeBindings());
        std::map<int, std::string> byNumber;
        for (const auto* entry : map)
        {
            std::string text;
            for (const auto& b : entry->value)
            {
                if (!text.empty())
                    text += ",";
                if (b.isSpecialAction())
                    text += "NPUTA"[b.target - next];
                else
                    text += std::to_string (b.target);
                if (b.target == userSelected)
                    text +=
                        ":" + std::string (
                                  NamedVariant::getValue (b.data.getMembers(), String ("Preset")).getString().toUTF8());
            }
            byNumber[entry->key] = text;
        }
        for (const auto& [number, text] : byNumber)
            out << (out.tellp() > 0 ? " " : "") << typeNames[type] << number << "[" << text << "]";
    }
    return out.str();
}

struct Learn
{
    int scope;
    int target;
    int type;
    int number;
    const char* preset = nullptr; // data of a chosen-preset binding
    int replacedType = -1;
    int replacedNumber = -1;
};

struct Handler
{
    TemporaryFolder folder;
    File file{String ((folder / "GlobalMidiBindings.rlmb").c_str())};
    MidiLearnHandler handler{makeProgram(), file, String ("MIDI Bindings")};

    const MidiBinding* learn (const Learn& l, float minimum = 0.0f, float maximum = 1.0f)
    {
        MidiBinding b;
        b.scope = l.scope;
        b.target = l.target;
        b.minimum = minimum;
        b.maximum = maximum;
        if (l.preset != nullptr)
            b.data = chosenPreset (l.preset);
        std::optional<MidiLearnMessage> replaced;
        if (l.replacedNumber >= 0)
            replaced = MidiLearnMessage{l.replacedType, static_cast<std::uint8_t> (l.replacedNumber)};
        handler.startLearning (b, replaced);
        return handler.learn ({l.type, static_cast<std::uint8_t> (l.number)}, true);
    }

    std::string fileText() const { return TemporaryFolder::readFile (file.getPath().toUTF8()); }
};

//==============================================================================
struct LearnCase
{
    const char* name;
    std::vector<Learn> steps;
    const char* global;
    const char* preset;
};

class MidiLearnRules : public ::testing::TestWithParam<LearnCase>
{
};

TEST_P (MidiLearnRules, GiveTheseTables)
{
    Handler h;
    for (const auto& step : GetParam().steps)
        ASSERT_NE (h.learn (step), nullptr);
    EXPECT_EQ (describe (h.handler, true), GetParam().global);
    EXPECT_EQ (describe (h.handler, false), GetParam().preset);
}

INSTANTIATE_TEST_SUITE_P (
    Learning, MidiLearnRules,
    ::testing::Values (
        LearnCase{"ParametersShareANumber", {{1, 7, cc, 20}, {1, 5, cc, 20}, {1, 5, cc, 20}}, "CC20[7,5]", ""},
        LearnCase{"OneParameterOnSeveralNumbers", {{1, 5, cc, 20}, {1, 5, cc, 21}}, "CC20[5] CC21[5]", ""},
        LearnCase{"SpecialActionTakesTheNumberAndLeavesOthers",
                  {{1, 7, cc, 64}, {1, next, cc, 10}, {1, next, pc, 3}, {1, next, cc, 64}},
                  "CC10[] CC64[N] PC3[]",
                  ""},
        LearnCase{"ParameterDisplacesSpecialOnItsNumber", {{1, tuner, cc, 64}, {1, 3, cc, 64}}, "CC64[3]", ""},
        LearnCase{"PresetSpecialClearsTheGlobalNumber",
                  {{1, 1, cc, 64}, {1, 2, cc, 65}, {0, next, cc, 64}},
                  "CC65[2]",
                  "CC64[N]"},
        LearnCase{
            "ChosenPresetsCoexistAndMove",
            {{1, userSelected, cc, 1, "Lead"}, {1, userSelected, cc, 2, "Clean"}, {1, userSelected, cc, 3, "Lead"}},
            "CC1[] CC2[U:Clean] CC3[U:Lead]",
            ""},
        LearnCase{"GlobalChosenPresetReplacesOneOnItsNumber",
                  {{1, userSelected, cc, 1, "Lead"}, {1, userSelected, cc, 1, "Clean"}},
                  "CC1[U:Clean]",
                  ""},
        LearnCase{"PresetChosenPresetIsRefusedOnAnOccupiedNumber",
                  {{0, userSelected, cc, 1, "Lead"}, {0, userSelected, cc, 1, "Clean"}},
                  "",
                  "CC1[U:Lead]"},
        LearnCase{"RelearnMovesTheListedBinding",
                  {{1, 5, cc, 20}, {1, 5, cc, 21}, {1, 5, cc, 30, nullptr, cc, 20}},
                  "CC20[] CC21[5] CC30[5]",
                  ""},
        LearnCase{"RelearnAcrossMessageTypes", {{0, 5, pc, 4}, {0, 5, cc, 9, nullptr, pc, 4}}, "", "CC9[5] PC4[]"}),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (MidiLearnHandler, LearningStateAndResult)
{
    Handler h;
    EXPECT_FALSE (h.handler.isLearning());
    EXPECT_EQ (h.handler.learn ({cc, 1}, true), nullptr);

    MidiBinding tap;
    tap.scope = 1;
    tap.target = MidiBinding::tapTempo;
    h.handler.startLearning (tap);
    EXPECT_TRUE (h.handler.isLearning());
    const MidiBinding* learnt = h.handler.learn ({pc, 9}, false);
    ASSERT_NE (learnt, nullptr);
    EXPECT_TRUE (learnt->tap); // a tap-tempo binding always feeds taps
    EXPECT_EQ (learnt->messageType, pc);
    EXPECT_EQ (learnt->number, 9);
    EXPECT_TRUE (h.handler.isLearning()); // kept armed
    h.handler.cancelLearning();
    EXPECT_FALSE (h.handler.isLearning());
}

TEST (MidiLearnHandler, RelearningKeepsTheFirstRange)
{
    Handler h;
    h.learn ({1, 5, cc, 20}, 0.2f, 0.4f);
    h.learn ({1, 5, cc, 20}, 0.6f, 0.9f);
    const MidiBinding* b = h.handler.findBinding (1, cc, 5, 20);
    ASSERT_NE (b, nullptr);
    EXPECT_FLOAT_EQ (b->minimum, 0.2f);
    EXPECT_FLOAT_EQ (b->maximum, 0.4f);
    EXPECT_EQ (h.handler.findBinding (2, cc, 5, 20), nullptr);
    EXPECT_EQ (h.handler.findBinding (1, 3, 5, 20), nullptr);
}

TEST (MidiLearnHandler, PresetBindingsHideGlobalOnesOfTheirNumber)
{
    Handler h;
    h.learn ({1, 7, cc, 1});
    h.learn ({1, next, cc, 1});
    h.learn ({0, 3, cc, 1});
    ASSERT_TRUE (h.handler.hasControllerBindings (1));
    ASSERT_EQ (h.handler.getControllerBindings (1).size(), 1);
    EXPECT_EQ (h.handler.getControllerBindings (1).getReference (0).target, 3);

    h.handler.removePresetBinding (3, {cc, 1});
    ASSERT_TRUE (h.handler.hasControllerBindings (1));
    EXPECT_EQ (h.handler.getControllerBindings (1).getReference (0).target, next);
    EXPECT_FALSE (h.handler.hasProgramChangeBindings (1));
}

TEST (MidiLearnHandler, RemovalAndRangesNotifyAndSave)
{
    Handler h;
    Recorder recorder;
    h.handler.addListener (&recorder);
    h.learn ({1, 5, cc, 20});
    h.learn ({1, 5, pc, 21});
    h.learn ({0, 6, cc, 20});

    h.handler.setGlobalBindingMaximum (5, 0.5f); // the first binding of the target only
    EXPECT_FLOAT_EQ (h.handler.findBinding (1, cc, 5, 20)->maximum, 0.5f);
    EXPECT_FLOAT_EQ (h.handler.findBinding (1, pc, 5, 21)->maximum, 1.0f);
    h.handler.setPresetBindingMinimum (6, 0.25f);
    EXPECT_FLOAT_EQ (h.handler.findBinding (0, cc, 6, 20)->minimum, 0.25f);
    EXPECT_NE (h.fileText().find ("\"Max\" : 0.500000"), std::string::npos);

    const MidiBinding none = h.handler.removeGlobalBinding (5, {cc, 21});
    EXPECT_EQ (none.target, -1);
    h.handler.setGlobalBindingMinimum (4, 0.1f); // no binding: nothing happens
    const MidiBinding removed = h.handler.removeGlobalBinding (5, {pc, 21});
    EXPECT_EQ (removed.target, 5);
    EXPECT_EQ (removed.messageType, pc);
    EXPECT_EQ (h.fileText(), "{ \"CC\" : [ { \"20\" : \"Parameter 5\", \"Min\" : 0, \"Max\" : 0.500000, \"Data\" : "
                             "null, \"Tap\" : false } ], \"PC\" : [  ] }");

    const std::vector<std::tuple<bool, int, int>> expected{{true, 5, 0}, {true, 5, 0},  {false, 6, 0},
                                                           {true, 5, 2}, {false, 6, 1}, {true, 5, 4}};
    ASSERT_EQ (recorder.changes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (recorder.changes[i].global, std::get<0> (expected[i])) << i;
        EXPECT_EQ (recorder.changes[i].target, std::get<1> (expected[i])) << i;
        EXPECT_EQ (recorder.changes[i].kind, std::get<2> (expected[i])) << i;
    }
    h.handler.removeListener (&recorder);
}

TEST (MidiLearnHandler, PresetBindingsGoIntoTheProgram)
{
    Handler h;
    Program current = makeProgram();
    Program withoutKey ("Default", 8, "Test App");
    h.learn ({0, 2, cc, 7}, 0.1f, 0.9f);

    EXPECT_FALSE (h.handler.storePresetBindings (withoutKey));
    ASSERT_TRUE (h.handler.storePresetBindings (current));
    EXPECT_TRUE (current.isModified());
    const Variant stored = current.getMetadataValue ("MIDI Bindings");
    EXPECT_STREQ (JSON::toString (stored).toUTF8(),
                  "{ \"CC\" : [ { \"7\" : \"Parameter 2\", \"Min\" : 0.100000, \"Max\" : 0.900000, \"Data\" : null, "
                  "\"Tap\" : false } ] }");

    h.handler.clearPresetBindings();
    EXPECT_EQ (describe (h.handler, false), "");
    ASSERT_TRUE (h.handler.loadPresetBindings (stored).success);
    EXPECT_EQ (describe (h.handler, false), "CC7[2]");
    EXPECT_EQ (h.handler.findBinding (0, cc, 2, 7)->scope, 0);
}

TEST (MidiLearnHandler, SpecialActionNames)
{
    const char* names[] = {"Preset - Next", "Preset - Previous", "Preset - User selected", "Tuner - Show/Hide",
                           "Tap Tempo"};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (MidiLearnHandler::specialActionFromName (String (names[i])), next + i);
        EXPECT_STREQ (MidiLearnHandler::specialActionName (next + i).toUTF8(), names[i]);
    }
    EXPECT_EQ (MidiLearnHandler::specialActionFromName (String ("tap tempo")), -1);
}
} // namespace
