/*
 * Runs the bar of module buttons, level knobs and meters, and the pop-ups that open over the page.
 * The shown page is asked of the parent editor and the values of the processor, so refreshControls
 * can rebuild the display from them on each pass. Clicks either change the page, toggle a module's
 * status or flip a pop-up, and the next refresh brings button states into line. The MIDI learn
 * window follows the processor's learning state: refreshPopups opens and closes it, and its modal
 * callback ends the learning. Metadata that is read and then written is handled under the
 * processor's state lock.
 */
#include "gui/views/FooterComponent.h"

#include "gui/PluginResourceLoader.h"
#include "gui/RigloftLookAndFeel.h"
#include "gui/views/FooterSupport.h"
#include "gui/views/PluginEditor.h"
#include "processor/PluginProcessor.h"

using namespace FooterSupport;
using FooterRefresh::commons;
using FooterRefresh::targetOf;

namespace
{
// Runs parallel to captionX: entry i of both describes caption i, and the loops over the captions
// count to 9, so the arrays must grow together.
const char* const captionTexts[] = {"INPUT", "GATE",    "TUNER", "STOMP BOXES", "AMPLIFIER",
                                    "CABINET", "EQ", "MIDI", "OUTPUT"};
// Design x positions, 160 apart, equal to those of the controls above the captions in
// layoutControls.
const int captionX[] = {160, 320, 480, 640, 800, 960, 1120, 1280, 1440};

} // namespace

namespace FooterRefresh
{
juce::Image commons (const char* name)
{
    return PluginResourceLoader::getCommonsImage (name);
}

// Fills in the id alone and leaves the other fields as MidiLearnTarget sets them by default.
MidiLearnTarget targetOf (int id)
{
    MidiLearnTarget target;
    target.id = id;
    return target;
}

// Looks at the direct parent only. The result is null when the footer has no parent or sits inside
// some other component, so callers must test it.
CRVSonmoraAFAudioProcessorEditor* editorOf (const juce::Component& footer)
{
    return dynamic_cast<CRVSonmoraAFAudioProcessorEditor*> (footer.getParentComponent());
}

// Without an editor the result is -1, which matches no page, so no module button shows as
// selected.
int currentPageOf (const juce::Component& footer)
{
    auto* editor = editorOf (footer);
    return editor != nullptr ? editor->getCurrentPage() : -1;
}

void showPageOf (const juce::Component& footer, int page)
{
    if (auto* editor = editorOf (footer))
        editor->showView (page);
}

// Ends the modal state with 1, not 0, so the closing code would not take it for a finished learn.
// Passing false asks whether the window is modal at all, even beneath another modal component.
void dismissLearnWindow (std::unique_ptr<MidiLearnAlertWindow>& holder)
{
    if (holder != nullptr && holder->isCurrentlyModal (false))
        holder->exitModalState (1);
}

void makeMeter (VectorVerticalMeter& meter)
{
    // Being opaque, the meter has to fill its whole area when it paints, and in return JUCE need
    // not repaint what lies behind it.
    meter.setEnabled (false);
    meter.setOpaque (true);
}

// Changes visibility only. The button's toggle state and the tuner's status are derived from it
// later in refreshPopups.
void flipVisibility (juce::Component& popup)
{
    popup.setVisible (!popup.isVisible());
}

// The four meters must come in the order input left, input right, output left, output right. Knobs
// are set without notification, so the refresh does not write the values back.
void refreshLevels (CRVSonmoraAFAudioProcessor& processor, juce::Slider& inputKnob, juce::Slider& outputKnob,
                    juce::Slider& gateKnob, const std::array<VectorVerticalMeter*, 4>& meters)
{
    inputKnob.setValue (inputLevel (processor), juce::dontSendNotification);
    outputKnob.setValue (parameterValue (processor, outputLevel), juce::dontSendNotification);
    gateKnob.setValue (parameterValue (processor, gateThreshold), juce::dontSendNotification);
    meters[0]->setLevel (meterLevel (processor.inputMeterL.envelope, true));
    meters[1]->setLevel (meterLevel (processor.inputMeterR.envelope, true));
    meters[2]->setLevel (meterLevel (processor.outputMeterL.envelope, false));
    meters[3]->setLevel (meterLevel (processor.outputMeterR.envelope, false));
}

// Creates the window on first use and reuses it afterwards; the holder keeps ownership throughout.
MidiLearnAlertWindow& learnWindowOf (std::unique_ptr<MidiLearnAlertWindow>& holder)
{
    if (holder == nullptr)
    {
        holder = std::make_unique<MidiLearnAlertWindow>();
        holder->setAlwaysOnTop (true);
    }
    return *holder;
}

// Called on each refresh, so the steps compare states first and act only on a difference. The
// close callback is taken by value because it is handed on to the modal window.
void refreshPopups (CRVSonmoraAFAudioProcessor& processor, juce::Component& footer, juce::Button& gearButton,
                    juce::Button& tunerButton, juce::Button& midiButton, InputLevelListenerComponent& inputLevel,
                    TunerComponent& tuner, MidiSettingsComponent& midiSettings, std::unique_ptr<MidiLearnAlertWindow>& learnWindowHolder,
                    std::function<void (int)> onLearnWindowClosed)
{
    // The pop-up's visibility decides and the tuner's status follows: a status of 1 with the
    // pop-up hidden is set to 0, and a status of 0 with it shown is set to 1. When they agree
    // nothing is written.
    const float tunerStatus = processor.tuner.getParameterValue (Vantor::GuitarTuner::Status);
    if (tunerStatus >= 0.5f && !tuner.isVisible())
        processor.tuner.setParameter (Vantor::GuitarTuner::Status, 0.0f);
    else if (tunerStatus < 0.5f && tuner.isVisible())
        processor.tuner.setParameter (Vantor::GuitarTuner::Status, 1.0f);

    // Toggle states are taken from what is visible, so a button stays right even if its pop-up was
    // closed by other means.
    gearButton.setToggleState (inputLevel.isVisible(), juce::dontSendNotification);
    tunerButton.setToggleState (tuner.isVisible(), juce::dontSendNotification);
    midiButton.setToggleState (midiSettings.isVisible(), juce::dontSendNotification);

    if (tuner.isVisible())
        tuner.refresh (false);
    if (inputLevel.isVisible())
        inputLevel.refresh (false);

    juce::ignoreUnused (footer);
    const bool learning = processor.isMidiLearning();
    // Avoids creating the window before it is first needed. Once it exists the code goes on even
    // when learning is over, since the window may still have to be closed.
    if (!learning && learnWindowHolder == nullptr)
        return;
    auto& learnWindow = learnWindowOf (learnWindowHolder);
    // Both tests are needed. After exitModalState the window is no longer modal, but it stays
    // visible until its callback has run; testing only for modality could open it again in
    // between.
    if (learning && !learnWindow.isCurrentlyModal (false) && !learnWindow.isVisible())
    {
        // The window stands by itself on the desktop, over the editor.
        if (!learnWindow.isOnDesktop())
            learnWindow.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        // Done after addToDesktop, because a desktop window's position is in screen coordinates,
        // as are the bounds it is centred on.
        if (auto* editor = footer.getTopLevelComponent())
            learnWindow.setCentrePosition (editor->getScreenBounds().getCentre());
        learnWindow.setVisible (true);
        // The last argument, false, keeps JUCE from deleting the window on dismissal, as the
        // unique_ptr owns it. The call returns at once, and the result reaches the callback later.
        learnWindow.enterModalState (true, juce::ModalCallbackFunction::create (std::move (onLearnWindowClosed)),
                                     false);
    }
    else if (!learning && learnWindow.isCurrentlyModal (false))
        learnWindow.exitModalState (0);
}

void closeLearnWindow (CRVSonmoraAFAudioProcessor& processor, MidiLearnAlertWindow& learnWindow,
                       MidiSettingsComponent* midiSettings, int result)
{
    // 0 is the result refreshPopups gives when the processor has stopped learning by itself, so
    // the mappings may have changed and the tables are read again.
    if (result == 0 && midiSettings != nullptr)
        midiSettings->refreshTables();
    // Runs for every result. If the window was closed while learning was still on, the next
    // refreshPopups would otherwise open it again.
    processor.cancelMidiLearn();
    learnWindow.setVisible (false);
}
} // namespace FooterRefresh

// The knobs are wired in two ways: output and gate are attached to parameters, while the input
// level is session metadata, so its knob is listened to and handled in sliderValueChanged.
FooterComponent::FooterComponent (CRVSonmoraAFAudioProcessor& p, const juce::String& name)
    : Vantor::juce_ext::AudioApplicationEditor (p, name),
      processor (p),
      gearButton (commons ("IconGear.png"), 0.7f, "Gear"),
      tunerButton (commons ("ButtonTunerModule.png"), false, "Tuner"),
      stompButton (commons ("ButtonStompModule.png"), false, "Stomp Boxes"),
      ampButton (commons ("ButtonAmpModule.png"), false, "Amplifier"),
      cabButton (commons ("ButtonCabModule.png"), false, "Cabinet"),
      eqButton (commons ("ButtonEqModule.png"), false, "EQ"),
      midiButton (commons ("ButtonMidiSettingsModule.png"), false, "MIDI"),
      cabLockButton (commons ("ButtonLock.png"), false, "Cabinet Lock"),
      inputKnob (commons ("KnobDefault.png"), 111, false, "Input"),
      outputKnob (commons ("KnobDefault.png"), 111, false, "Output"),
      gateKnob (commons ("KnobDefault.png"), 111, false, "Gate"),
      inputMeterL (RigloftLookAndFeel::getMeterColour(), RigloftLookAndFeel::getAccentColour().withBrightness (0.2f),
                   48, "Input L"),
      outputMeterL (RigloftLookAndFeel::getMeterColour(),
                    RigloftLookAndFeel::getAccentColour().withBrightness (0.2f), 48, "Output L"),
      inputMeterR (RigloftLookAndFeel::getMeterColour(), RigloftLookAndFeel::getAccentColour().withBrightness (0.2f),
                   48, "Input R"),
      outputMeterR (RigloftLookAndFeel::getMeterColour(),
                    RigloftLookAndFeel::getAccentColour().withBrightness (0.2f), 48, "Output R"),
      inputLabel (&inputKnob),
      outputLabel (&outputKnob),
      gateLabel (&gateKnob),
      inputLevelPopup (p),
      tunerPopup (p),
      midiSettingsPopup (p)
{
    // Only the children take clicks; the views below get the rest.
    setInterceptsMouseClicks (false, true);
    gearButton.setSize (24, 24);

    for (int i = 0; i < 9; ++i)
    {
        captions[i].setText (captionTexts[i], juce::dontSendNotification);
        styleCaption (captions[i], false);
    }

    auto* listener = static_cast<MidiLearnListener*> (&processor);
    tunerButton.setMidiLearnTarget (listener, targetOf (0x10003));
    tunerButton.setMenuItemStateSource (&ConfigurableControl::getGlobalLearnOnlyItemStates());
    // The module buttons learn their status parameters, so MIDI learn targets the module's on/off
    // state and not the page change that a click may cause.
    stompButton.setMidiLearnTarget (listener, targetOf (stompsStatus));
    ampButton.setMidiLearnTarget (listener, targetOf (ampAStatus));
    cabButton.setMidiLearnTarget (listener, targetOf (cabAStatus));
    eqButton.setMidiLearnTarget (listener, targetOf (eqStatus));
    gateKnob.setMidiLearnTarget (listener, targetOf (gateThreshold));
    outputKnob.setMidiLearnTarget (listener, targetOf (outputLevel));

    inputKnob.setValueLabel (&inputLabel, inputMapper());
    outputKnob.setValueLabel (&outputLabel, outputMapper());
    // The output gain is 2 x the knob, as the processor applies it.
    showChainGain (outputLabel);
    gateKnob.setValueLabel (&gateLabel, gateMapper());

    inputKnob.setTitle ("Input Level");
    tunerButton.setTitle ("Tuner View");
    stompButton.setTitle ("Pedals View");
    ampButton.setTitle ("Amplifier View");
    cabButton.setTitle ("Cabinet View");
    cabLockButton.setTitle ("Cabinet Lock Button");
    eqButton.setTitle ("EQ View");
    midiButton.setTitle ("MIDI Settings View");
    gearButton.setTitle ("Input Level Listener View");

    for (auto* button : {&stompButton, &ampButton, &cabButton, &eqButton, &tunerButton, &midiButton})
        addAndListen (button, -1);
    for (auto& caption : captions)
        addAndMakeVisible (caption);
    addAndListen (&cabLockButton, -1);
    addAndListen (&inputKnob, -1);
    attachSliderToParameter (&outputKnob, outputLevel, -1);
    // With the gain at 2 x the knob, 0.5 is a gain of 1, so a double-click restores unity.
    outputKnob.setDoubleClickReturnValue (true, 0.5);
    attachSliderToParameter (&gateKnob, gateThreshold, -1);
    addAndListen (&gearButton, -1);
    // Added without being made visible, so the value labels start hidden.
    for (auto* label : {&inputLabel, &outputLabel, &gateLabel})
        addChildComponent (label);
    for (auto* meter : meters)
    {
        FooterRefresh::makeMeter (*meter);
        addAndMakeVisible (meter);
    }
    // Added after the other children, so the pop-ups lie in front of them when shown. They start
    // hidden.
    addChildComponent (inputLevelPopup);
    addChildComponent (tunerPopup);
    addChildComponent (midiSettingsPopup);

    setBaseSize (1600, 900);
}

// The window must leave its modal state before the unique_ptr deletes it. The close callback may
// arrive after this object is gone, which the SafePointer in refreshControls allows for.
FooterComponent::~FooterComponent()
{
    FooterRefresh::dismissLearnWindow (midiLearnWindow);
}

MidiLearnAlertWindow& FooterComponent::getMidiLearnWindow()
{
    return FooterRefresh::learnWindowOf (midiLearnWindow);
}

// Gives both cabinet slots the name that belongs to the current amp model. The name lookup is one
// above the model index, so index 0 asks for cabinetName (1). The mutex is recursive because
// buttonClicked already holds it when calling here.
void FooterComponent::syncCabinetToAmpModel()
{
    // Read and written in one hold: a host's restore cannot land between them.
    const std::lock_guard<std::recursive_mutex> lock (processor.getStateLock());
    const int i = modelIndex (programValue (processor, ampAModel));
    const Vantor::Variant name (cabinetName (i + 1));
    processor.setProgramMetadataWithUndo (Vantor::String ("InternalCabinetA"), name);
    processor.setProgramMetadataWithUndo (Vantor::String ("InternalCabinetA2"), name);
}

// A click on the button of the page already shown toggles that module's status; from another page
// it only opens the page. The tuner, MIDI and gear buttons leave the page alone.
void FooterComponent::buttonClicked (juce::Button* button)
{
    const int page = FooterRefresh::currentPageOf (*this);
    if (button == &stompButton || button == &cabButton || button == &eqButton)
    {
        // Page numbers: 0 stomp boxes, 2 cabinet, 5 equaliser, with 1 for the amplifier below.
        // refreshControls compares against the same numbers.
        const int target = button == &stompButton ? 0 : button == &cabButton ? 2 : 5;
        const int status = button == &stompButton ? stompsStatus : button == &cabButton ? cabAStatus : eqStatus;
        if (page == target)
            toggleParameter (processor, status);
        else
        {
            FooterRefresh::showPageOf (*this, target);
            repaint();
        }
    }
    else if (button == &ampButton)
    {
        if (page == 1)
            toggleParameter (processor, ampAStatus);
        else
        {
            FooterRefresh::showPageOf (*this, 1);
            // Taken after the page change and held over both the flag test and the sync, so the
            // lock flag cannot change between the two.
            const std::lock_guard<std::recursive_mutex> lock (processor.getStateLock());
            if (metadataIsTrue (processor, "AmpCabinetALocked"))
                syncCabinetToAmpModel();
            repaint();
        }
    }
    else if (button == &gearButton)
        FooterRefresh::flipVisibility (inputLevelPopup);
    else if (button == &tunerButton)
        FooterRefresh::flipVisibility (tunerPopup);
    else if (button == &midiButton)
        FooterRefresh::flipVisibility (midiSettingsPopup);
    else if (button == &cabLockButton)
    {
        // Switching the lock on matches the cabinet to the amp at once; switching it off leaves
        // the present cabinet names as they are.
        const bool on = cabLockButton.getToggleState();
        const std::lock_guard<std::recursive_mutex> lock (processor.getStateLock());
        processor.setProgramMetadataWithUndo (Vantor::String ("AmpCabinetALocked"), Vantor::Variant (on));
        if (on)
            syncCabinetToAmpModel();
    }
}

// Only inputKnob is handled here, as the other two knobs go through their parameter attachments.
void FooterComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &inputKnob)
        processor.setSessionMetadata (Vantor::String ("InputLevel"), Vantor::Variant (inputKnob.getValue()));
}

void FooterComponent::refreshControls()
{
    const std::pair<juce::Component*, int> modules[] = {
        {&stompButton, stompsStatus}, {&ampButton, ampAStatus}, {&cabButton, cabAStatus}, {&eqButton, eqStatus}};
    // Opacity shows whether a module is on, with 0.5 as the threshold, while the toggle state
    // below shows which page is open. A module can be dimmed and selected at the same time.
    for (const auto& [component, status] : modules)
        component->setAlpha (parameterValue (processor, status) >= 0.5f ? 1.0f : 0.4f);

    const int page = FooterRefresh::currentPageOf (*this);
    stompButton.setToggleState (page == 0, juce::dontSendNotification);
    ampButton.setToggleState (page == 1, juce::dontSendNotification);
    cabButton.setToggleState (page == 2, juce::dontSendNotification);
    eqButton.setToggleState (page == 5, juce::dontSendNotification);
    cabLockButton.setToggleState (metadataIsTrue (processor, "AmpCabinetALocked"), juce::dontSendNotification);

    FooterRefresh::refreshLevels (processor, inputKnob, outputKnob, gateKnob, meters);
    // The callback runs when the learn window closes, which can be after the footer is deleted;
    // the SafePointer is null by then and the call is skipped.
    juce::Component::SafePointer<FooterComponent> self (this);
    FooterRefresh::refreshPopups (processor, *this, gearButton, tunerButton, midiButton, inputLevelPopup, tunerPopup,
                                  midiSettingsPopup, midiLearnWindow,
                                  [self] (int result)
                                  {
                                      if (self != nullptr)
                                          self->onMidiLearnWindowClosed (result);
                                  });
}

void FooterComponent::onMidiLearnWindowClosed (int result)
{
    FooterRefresh::closeLearnWindow (processor, FooterRefresh::learnWindowOf (midiLearnWindow), &midiSettingsPopup, result);
}

void FooterComponent::layoutControls()
{
    auto* helper = getResizeHelper();
    if (helper == nullptr)
        return;
    for (juce::Component* c : std::initializer_list<juce::Component*>{&tunerButton, &stompButton, &ampButton,
                                                                     &cabButton, &eqButton, &midiButton,
                                                                     &cabLockButton, &inputKnob, &outputKnob})
        c->setTransform (getHalfScaleTransform());
    // The gate knob uses the same strip image as the other two but is drawn smaller, at 0.36.
    gateKnob.setTransform (juce::AffineTransform::scale (0.36f));
    for (auto& caption : captions)
        caption.setSize (120, 16);
    for (auto* meter : meters)
        meter->setSize (8, 112);

    helper->placeComponent (&inputKnob, 160, 830);
    helper->placeComponent (&gateKnob, 320, 830);
    helper->placeComponent (&tunerButton, 480, 830);
    helper->placeComponent (&stompButton, 640, 830);
    helper->placeComponent (&ampButton, 800, 830);
    helper->placeComponent (&cabButton, 960, 830);
    helper->placeComponent (&cabLockButton, 1010, 808);
    helper->placeComponent (&eqButton, 1120, 830);
    helper->placeComponent (&midiButton, 1280, 830);
    helper->placeComponent (&outputKnob, 1440, 830);
    helper->placeComponent (&gearButton, 220, 808);
    for (int i = 0; i < 9; ++i)
    {
        helper->placeComponent (&captions[i], captionX[i], 880);
        helper->setScaledFont (captions[i], 12.0f);
    }
    // The output meters mirror the input pair: on the 1600 base width they sit at 1549 and 1560,
    // against 40 and 51. The left channel is the left-hand one on both sides, and 8 pixel meters
    // set 11 apart leave a gap of 3.
    const int width = helper->getBaseWidth();
    helper->placeComponent (&inputMeterL, 40, 830);
    helper->placeComponent (&inputMeterR, 51, 830);
    helper->placeComponent (&outputMeterL, width - 51, 830);
    helper->placeComponent (&outputMeterR, width - 40, 830);
    // Value labels are centred 64 design pixels above the knob row, 830 - 766.
    helper->setScaledCentre (&inputLabel, 160, 766);
    helper->setScaledCentre (&gateLabel, 320, 766);
    helper->setScaledCentre (&outputLabel, 1440, 766);
    // The pop-ups share the centre of the base area, 800 by 450, so two that are open together
    // overlap.
    for (juce::Component* popup : std::initializer_list<juce::Component*>{&inputLevelPopup, &tunerPopup,
                                                                         &midiSettingsPopup})
        helper->placeComponent (popup, width / 2, helper->getBaseHeight() / 2);
}
