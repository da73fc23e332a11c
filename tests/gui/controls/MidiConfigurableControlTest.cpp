#include "gui/controls/MidiConfigurableControl.h"

#include "framework/MidiLearnHandler.h"
#include "gui/controls/FilmStripKnob.h"
#include "gui/controls/TextButtonMidiAware.h"
#include "tests/gui/GuiTestEnvironment.h"
#include "tests/juce_ext/FixtureApplication.h"

#include <vector>

namespace
{
struct RecordingListener : MidiLearnListener
{
    void midiLearnRequested (MidiLearnRequest& request) override { requests.push_back (request); }
    std::vector<MidiLearnRequest> requests;
};

std::vector<juce::String> itemTexts (const ConfigurableControl& control)
{
    std::vector<juce::String> texts;
    for (juce::PopupMenu::MenuItemIterator it (control.getMenu()); it.next();)
        texts.push_back (it.getItem().isSeparator ? juce::String ("-") : it.getItem().text);
    return texts;
}

const juce::PopupMenu::Item* item (const ConfigurableControl& control, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (control.getMenu()); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    return nullptr;
}

void choose (const ConfigurableControl& control, const juce::String& text)
{
    const auto* found = item (control, text);
    ASSERT_NE (found, nullptr) << text;
    found->action();
}

MidiLearnTarget target (int id)
{
    MidiLearnTarget t;
    t.id = id;
    t.minimum = 0.25f;
    t.maximum = 0.75f;
    t.data = Vantor::Variant ("data");
    t.tap = true;
    return t;
}
} // namespace

TEST (MidiConfigurableControl, FirstTargetWithAListenerAddsTheTwoLearnItemsOnce)
{
    TextButtonMidiAware button ("button");
    EXPECT_FALSE (button.isMenuTrigger (juce::ModifierKeys::rightButtonModifier)); // empty menu
    RecordingListener listener;
    button.setMidiLearnTarget (nullptr, target (1)); // no listener: no items
    EXPECT_TRUE (itemTexts (button).empty());
    button.addMenuItem ("Reset", [] {});
    button.setMidiLearnTarget (&listener, target (1));
    button.setMidiLearnTarget (&listener, target (2));
    EXPECT_EQ (itemTexts (button),
               (std::vector<juce::String>{"Reset", "-", "MIDI Learn - Preset", "MIDI Learn - Global", "-"}));
    button.addMenuSeparator(); // already ends with one
    EXPECT_EQ (itemTexts (button).size(), 5u);
    EXPECT_EQ (button.getMidiLearnTarget().id, 2);
}

TEST (MidiConfigurableControl, TheMenuOpensOnlyForTheExactTrigger)
{
    TextButtonMidiAware button ("button");
    RecordingListener listener;
    button.setMidiLearnTarget (&listener, target (1));
    using M = juce::ModifierKeys;
    EXPECT_TRUE (button.isMenuTrigger (M::rightButtonModifier));
    EXPECT_FALSE (button.isMenuTrigger (M::rightButtonModifier | M::shiftModifier));
    EXPECT_FALSE (button.isMenuTrigger (M::rightButtonModifier | M::leftButtonModifier));
    EXPECT_FALSE (button.isMenuTrigger (M::leftButtonModifier));
    button.setMenuTriggerModifiers (M::leftButtonModifier | M::ctrlModifier);
    EXPECT_TRUE (button.isMenuTrigger (M::leftButtonModifier | M::ctrlModifier));
}

TEST (MidiConfigurableControl, LearnItemsSendTheTargetInTheirScope)
{
    FilmStripKnob knob (juce::Image(), 111, false, "knob");
    RecordingListener listener;
    PreLearnCallback fill = [] (MidiLearnRequest& request) { request.data = Vantor::Variant (7); };
    knob.setMidiLearnTarget (&listener, target (42), &fill);
    choose (knob, "MIDI Learn - Preset");
    choose (knob, "MIDI Learn - Global");
    ASSERT_EQ (listener.requests.size(), 2u);
    EXPECT_EQ (listener.requests[0].scope, 0);
    EXPECT_EQ (listener.requests[1].scope, 1);
    for (const auto& request : listener.requests)
    {
        EXPECT_EQ (request.target, 42);
        EXPECT_EQ (request.minimum, 0.25f);
        EXPECT_EQ (request.maximum, 0.75f);
        EXPECT_TRUE (request.tap);
        EXPECT_EQ (request.data.getInt(), 7); // the pre-learn callback's change
    }
    PreLearnCallback empty;
    knob.setMidiLearnTarget (&listener, target (43), &empty); // an empty callback is skipped
    choose (knob, "MIDI Learn - Global");
    EXPECT_EQ (listener.requests.back().data.getString(), Vantor::String ("data"));
}

TEST (MidiConfigurableControl, GlobalOnlyStatesGreyOutThePresetItem)
{
    TextButtonMidiAware button ("tap");
    RecordingListener listener;
    button.setMidiLearnTarget (&listener, target (0x10000));
    button.setMenuItemStateSource (&ConfigurableControl::getGlobalLearnOnlyItemStates());
    button.updateMenuItemStates();
    EXPECT_FALSE (item (button, "MIDI Learn - Preset")->isEnabled);
    EXPECT_TRUE (item (button, "MIDI Learn - Global")->isEnabled);
    EXPECT_FALSE (item (button, "MIDI Learn - Global")->isTicked);
}

TEST (MidiConfigurableControl, LearnsThroughTheApplicationsLearnHandler)
{
    VantorTest::FixtureApplication app;
    const auto folder = juce::File::createTempFile ("midi");
    folder.createDirectory();
    app.setMidiLearnHandler (std::make_unique<Vantor::MidiLearnHandler> (
        VantorTest::FixtureApplication::makeTemplate(),
        Vantor::File (Vantor::String (folder.getChildFile ("Global.rlmb").getFullPathName())),
        Vantor::String ("MIDI Bindings")));
    FilmStripKnob knob (juce::Image(), 111, false, "gain");
    knob.setMidiLearnTarget (&app, target (0));
    EXPECT_FALSE (app.isMidiLearning());
    choose (knob, "MIDI Learn - Global");
    EXPECT_TRUE (app.isMidiLearning());
    folder.deleteRecursively();
}
