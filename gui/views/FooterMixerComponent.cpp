/*
 * Builds and runs the footer of the two-chain layout, where both chains have their own amplifier,
 * cabinet, lock, solo and level controls around one blend fader. The constructor wires controls to
 * parameters, MIDI learn targets and value labels; layoutControls then places them in a 1600 x 900
 * space. Clicks arrive in buttonClicked, which changes pages, parameters or program metadata
 * through the processor, and refreshControls copies the processor's state back to the controls
 * without notifying. Chain actions look up their parameters, pages and metadata keys in one table,
 * so A and B share the same code. They run under the processor's recursive state lock, because a
 * locked cabinet has to change together with its amplifier.
 */
#include "gui/views/FooterMixerComponent.h"

#include "framework/juce_ext/JuceStrings.h"
#include "gui/PluginResourceLoader.h"
#include "gui/RigloftLookAndFeel.h"
#include "gui/views/FooterSupport.h"
#include "gui/views/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "simulation/cabinet/CabinetHandler.h"

using namespace FooterSupport;
using FooterRefresh::commons;
using FooterRefresh::targetOf;

namespace
{
// Parallel to captionX and to the captions array: the constructor and layoutControls walk them
// together with a fixed count of ten. A new caption needs an entry in each, and index 6, "BLEND",
// is styled differently by position.
const char* const captionTexts[] = {"INPUT", "GATE", "TUNER",  "STOMP BOXES", "AMPLIFIER SELECT", "CABINET SELECT",
                                    "BLEND", "EQ",   "MIDI", "OUTPUT"};
// Columns are 144 apart in the 1600-wide base space: entry i is 152 + 144 * i, so "BLEND" at index
// 6 sits at 1016. The controls in layoutControls repeat these x values as literals, so a moved
// column must be changed in both places.
const int captionX[] = {152, 296, 440, 584, 728, 872, 1016, 1160, 1304, 1448};

juce::Colour meterFill()
{
    return RigloftLookAndFeel::getMeterColour();
}

juce::Colour meterEmpty()
{
    return RigloftLookAndFeel::getAccentColour().withBrightness (0.2f);
}

// The parameters and entries of one chain.
struct Chain
{
    // Two kinds of number share the type int: ampPage and cabPage are editor page numbers, the
    // others are indexes into the processor's parameter list. Mixing them up would still compile.
    int ampStatus, ampModel, ampPage, cabStatus, cabPage, firstModel, secondModel;
    // The lock and the two entries are keys of program metadata, not parameters, so they are read
    // and written through the metadata calls.
    const char* lock;
    const char* firstEntry;
    const char* secondEntry;
};
// Index 0 is chain A and index 1 chain B. The values are matched to the fields by position alone,
// so reordering the fields of Chain means reordering both rows.
const Chain chains[2] = {
    {ampAStatus, ampAModel, 1, cabAStatus, 2, cabAModel, cabA2Model, "AmpCabinetALocked", "InternalCabinetA",
     "InternalCabinetA2"},
    {ampBStatus, ampBModel, 3, cabBStatus, 4, cabBModel, cabB2Model, "AmpCabinetBLocked", "InternalCabinetB",
     "InternalCabinetB2"}};

// Takes a normalised value from 0 to 1 and tells the host, without opening a change gesture. An
// index outside the list gives a null pointer from the JUCE array, and the call then does nothing.
void setNotifying (Vantor::juce_ext::AudioApplication& processor, int index, float value)
{
    if (auto* parameter = processor.getParameters()[index])
        parameter->setValueNotifyingHost (value);
}

// The number after the first four characters of a cabinet entry ("Cab 12" gives 12), 0 when none.
int cabinetNumber (const Vantor::Variant& entry)
{
    if (!entry.isString())
        return 0;
    const juce::String text = Vantor::juce_ext::toJuceString (entry.getString());
    // Text of four characters or fewer, such as "Cab ", has nothing left to read as a number.
    if (text.length() <= 4)
        return 0;
    const juce::String rest = text.substring (4);
    // The digit check comes first because getIntValue would read "3x" as 3. With it, "Cab 3x"
    // gives 0, which stepCabinet treats as no known position.
    return rest.containsOnly ("0123456789") ? rest.getIntValue() : 0;
}
} // namespace

// Each value label is given the address of the control it listens to, so the labels depend on the
// knobs, levels and fader being members of the same object. The body sets sizes and learn targets
// first, then adds the children, with the pop-ups last.
FooterMixerComponent::FooterMixerComponent (CRVSonmoraAFAudioProcessor& p, const juce::String& name)
    : Vantor::juce_ext::AudioApplicationEditor (p, name),
      processor (p),
      gearButton (commons ("IconGear.png"), 0.7f, "Gear"),
      tunerButton (commons ("ButtonTunerModule.png"), false, "Tuner"),
      stompButton (commons ("ButtonStompModule.png"), false, "Stomp Boxes"),
      ampAButton (commons ("ButtonAmpModule.png"), false, "Amplifier A"),
      ampBButton (commons ("ButtonAmpModule.png"), false, "Amplifier B"),
      cabAButton (commons ("ButtonCabModule.png"), false, "Cabinet A"),
      cabALock (commons ("ButtonLock.png"), false, "Cabinet A Lock"),
      cabBButton (commons ("ButtonCabModule.png"), false, "Cabinet B"),
      cabBLock (commons ("ButtonLock.png"), false, "Cabinet B Lock"),
      eqButton (commons ("ButtonEqModule.png"), false, "EQ"),
      midiButton (commons ("ButtonMidiSettingsModule.png"), false, "MIDI"),
      ampANext (commons ("IconNext.png"), 0.75f, "Amp A Next"),
      ampAPrevious (commons ("IconPrev.png"), 0.75f, "Amp A Previous"),
      cabANext (commons ("IconNext.png"), 0.75f, "Cab A Next"),
      cabAPrevious (commons ("IconPrev.png"), 0.75f, "Cab A Previous"),
      ampBNext (commons ("IconNext.png"), 0.75f, "Amp B Next"),
      ampBPrevious (commons ("IconPrev.png"), 0.75f, "Amp B Previous"),
      cabBNext (commons ("IconNext.png"), 0.75f, "Cab B Next"),
      cabBPrevious (commons ("IconPrev.png"), 0.75f, "Cab B Previous"),
      soloA (commons ("ButtonSolo.png"), false, "Solo A"),
      soloB (commons ("ButtonSolo.png"), false, "Solo B"),
      levelA (commons ("KnobDefault.png"), 111, false, "Level A"),
      levelB (commons ("KnobDefault.png"), 111, false, "Level B"),
      blendFader (juce::Slider::LinearVertical, "Blend"),
      inputKnob (commons ("KnobDefault.png"), 111, false, "Input"),
      outputKnob (commons ("KnobDefault.png"), 111, false, "Output"),
      gateKnob (commons ("KnobDefault.png"), 111, false, "Gate"),
      inputMeterL (meterFill(), meterEmpty(), 48, "Input L"),
      outputMeterL (meterFill(), meterEmpty(), 48, "Output L"),
      inputMeterR (meterFill(), meterEmpty(), 48, "Input R"),
      outputMeterR (meterFill(), meterEmpty(), 48, "Output R"),
      inputLabel (&inputKnob),
      outputLabel (&outputKnob),
      gateLabel (&gateKnob),
      levelALabel (&levelA),
      levelBLabel (&levelB),
      blendLabel (&blendFader),
      inputLevelPopup (p),
      tunerPopup (p),
      midiSettingsPopup (p)
{
    // The layer itself ignores the mouse while its children still receive it; otherwise the empty
    // area would swallow clicks meant for the page beneath.
    setInterceptsMouseClicks (false, true);
    gearButton.setSize (24, 24);
    for (auto* step : {&ampANext, &ampAPrevious, &cabANext, &cabAPrevious, &ampBNext, &ampBPrevious, &cabBNext,
                       &cabBPrevious})
        step->setSize (24, 24);
    soloA.setSize (24, 24);
    soloB.setSize (24, 24);
    blendFader.setSize (36, 110);
    // The slider's own text box is read-only, has no size and is drawn in transparent colours,
    // because blendLabel shows the value instead.
    blendFader.setTextBoxStyle (juce::Slider::TextBoxRight, true, 0, 0);
    blendFader.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    blendFader.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00000000));
    blendFader.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0x00000000));
    // Keeps the fader in front of siblings without this flag, whatever the order in which they are
    // added.
    blendFader.setAlwaysOnTop (true);
    blendLabel.setSize (100, 16);

    for (int i = 0; i < 10; ++i)
    {
        captions[i].setText (captionTexts[i], juce::dontSendNotification);
        styleCaption (captions[i], i == 6);
    }

    // One listener, the processor seen through its MidiLearnListener base, serves all the
    // learnable controls below. The input knob, the lock, step, gear and MIDI buttons are given no
    // target here.
    auto* listener = static_cast<MidiLearnListener*> (&processor);
    // This id is a literal, unlike the parameter indexes used for the other targets. The tuner
    // button also takes its menu item states from a separate source.
    tunerButton.setMidiLearnTarget (listener, targetOf (0x10003));
    tunerButton.setMenuItemStateSource (&ConfigurableControl::getGlobalLearnOnlyItemStates());
    gateKnob.setMidiLearnTarget (listener, targetOf (gateThreshold));
    outputKnob.setMidiLearnTarget (listener, targetOf (outputLevel));
    stompButton.setMidiLearnTarget (listener, targetOf (stompsStatus));
    ampAButton.setMidiLearnTarget (listener, targetOf (ampAStatus));
    ampBButton.setMidiLearnTarget (listener, targetOf (ampBStatus));
    cabAButton.setMidiLearnTarget (listener, targetOf (cabAStatus));
    cabBButton.setMidiLearnTarget (listener, targetOf (cabBStatus));
    eqButton.setMidiLearnTarget (listener, targetOf (eqStatus));
    levelA.setMidiLearnTarget (listener, targetOf (chainALevel));
    levelB.setMidiLearnTarget (listener, targetOf (chainBLevel));
    soloA.setMidiLearnTarget (listener, targetOf (chainASolo));
    soloB.setMidiLearnTarget (listener, targetOf (chainBSolo));
    blendFader.setMidiLearnTarget (listener, targetOf (mixerBlend));

    inputKnob.setValueLabel (&inputLabel, inputMapper());
    outputKnob.setValueLabel (&outputLabel, outputMapper());
    // The output gain is 2 x the knob, as the processor applies it.
    showChainGain (outputLabel);
    gateKnob.setValueLabel (&gateLabel, gateMapper());
    levelA.setValueLabel (&levelALabel, chainLevelMapper());
    levelB.setValueLabel (&levelBLabel, chainLevelMapper());
    blendFader.setValueLabel (&blendLabel, blendMapper());
    showChainGain (levelALabel);
    showChainGain (levelBLabel);

    inputKnob.setTitle ("Input Level");
    tunerButton.setTitle ("Tuner View");
    stompButton.setTitle ("Pedals View");
    ampAButton.setTitle ("Amp A View");
    ampBButton.setTitle ("Amp B View");
    cabAButton.setTitle ("Cabinet A View");
    cabBButton.setTitle ("Cabinet B View");
    eqButton.setTitle ("EQ View");
    midiButton.setTitle ("MIDI Settings View");
    gearButton.setTitle ("Input Level Listener View");
    cabALock.setTitle ("Cabinet A Lock Button");
    cabBLock.setTitle ("Cabinet B Lock Button");

    for (auto* button : {&stompButton, &ampAButton, &ampBButton, &cabAButton, &cabBButton, &eqButton, &tunerButton,
                         &midiButton, &cabALock, &cabBLock})
        addAndListen (button, -1);
    for (auto* step : {&ampANext, &ampAPrevious, &cabANext, &cabAPrevious, &ampBNext, &ampBPrevious, &cabBNext,
                       &cabBPrevious})
        addAndListen (step, -1);
    for (auto& caption : captions)
        addAndMakeVisible (caption);
    // The input knob is listened to rather than attached, since its value is session metadata and
    // not a parameter: sliderValueChanged stores it.
    addAndListen (&inputKnob, -1);
    attachSliderToParameter (&outputKnob, outputLevel, -1);
    // A double click returns the knob to 0.5, which with the gain of 2 x the knob is a gain of 1.
    outputKnob.setDoubleClickReturnValue (true, 0.5);
    attachSliderToParameter (&gateKnob, gateThreshold, -1);
    attachSliderToParameter (&levelA, chainALevel, -1);
    attachSliderToParameter (&levelB, chainBLevel, -1);
    attachButtonToParameter (&soloA, chainASolo, -1);
    attachButtonToParameter (&soloB, chainBSolo, -1);
    attachSliderToParameter (&blendFader, mixerBlend, -1);
    addAndListen (&gearButton, -1);
    // Added as hidden children, unlike the captions, which are visible from the start.
    for (auto* label : {&inputLabel, &outputLabel, &gateLabel, &levelALabel, &levelBLabel, &blendLabel})
        addChildComponent (label);
    for (auto* meter : meters)
    {
        FooterRefresh::makeMeter (*meter);
        addAndMakeVisible (meter);
    }
    // Hidden until their buttons flip them. Being added after the ordinary controls, they lie in
    // front of those when shown.
    addChildComponent (inputLevelPopup);
    addChildComponent (tunerPopup);
    addChildComponent (midiSettingsPopup);

    setBaseSize (1600, 900);
}

FooterMixerComponent::~FooterMixerComponent()
{
    // Done in the destructor's body, while the window holder and the pop-ups still exist; members
    // are destroyed only after it ends.
    FooterRefresh::dismissLearnWindow (midiLearnWindow);
}

// Read and written in one hold: a host's restore cannot land between them.
void FooterMixerComponent::syncCabinetsToAmpModel (int chain)
{
    // buttonClicked already holds this lock when it gets here, directly or through stepAmplifier.
    // Only a recursive mutex allows the second hold on the same thread.
    const std::lock_guard<std::recursive_mutex> lock (processor.getStateLock());
    // Any chain number other than 0 selects chain B, so the index stays within the table.
    const Chain& c = chains[chain != 0 ? 1 : 0];
    // The model index counts from 0 and cabinets from 1: index 2 gives cabinet 3. Both entries of
    // the chain receive the same name, replacing any difference between them.
    const Vantor::Variant name (cabinetName (modelIndex (programValue (processor, c.ampModel)) + 1));
    processor.setProgramMetadataWithUndo (Vantor::String (c.firstEntry), name);
    processor.setProgramMetadataWithUndo (Vantor::String (c.secondEntry), name);
}

// Moves the chain's amplifier model one step, wrapping at the ends, then shows the amplifier page
// and, when the chain is locked, brings its cabinets along. The chain must be 0 or 1, as it
// indexes the table unchecked. buttonClicked calls this with the state lock held, which keeps the
// model and cabinet changes together.
void FooterMixerComponent::stepAmplifier (int chain, int delta)
{
    const Chain& c = chains[chain];
    const int i = modelIndex (parameterValue (processor, c.ampModel));
    // Adding 5 modulo 6 steps back without a negative operand: from 0 it gives 5, and from 3 it
    // gives 2. Forward, 5 wraps to 0.
    const int j = (i + (delta > 0 ? 1 : 5)) % 6;
    if (auto* parameter = processor.getParameters()[c.ampModel])
    {
        // The gesture brackets the write so that the host sees it as one complete user edit.
        parameter->beginChangeGesture();
        // Aims at the middle of one of six equal slots, away from the edges where rounding could
        // pick a neighbour. For j = 2 this is 2/6 + 1/12, about 0.417, inside the slot from 0.333
        // to 0.5.
        parameter->setValueNotifyingHost ((float)j / 6.0f + 1.0f / 12.0f);
        parameter->endChangeGesture();
    }
    if (metadataIsTrue (processor, c.lock))
    {
        // The processor's own pairing first (the sixth model plays "Cab 1"); the sync below stands.
        const int k = modelIndex (parameterValue (processor, c.ampModel));
        const Vantor::Variant name (cabinetName (k == 5 ? 1 : k + 1));
        processor.setProgramMetadataWithUndo (Vantor::String (c.firstEntry), name);
        processor.setProgramMetadataWithUndo (Vantor::String (c.secondEntry), name);
    }
    FooterRefresh::showPageOf (*this, c.ampPage);
    // This later write decides the result: after a step to the sixth model, the block above has
    // stored cabinet 1 and the sync replaces it with cabinet 6.
    if (metadataIsTrue (processor, c.lock))
        syncCabinetsToAmpModel (chain);
    repaint();
}

// Steps both cabinet slots of a chain through a ring made of the built-in cabinets plus one
// position where the slot's model parameter is 1 instead of 0. With 12 built-in cabinets, stepping
// on from cabinet 12 sets the parameter to 1, and the next step returns to cabinet 1 with the
// parameter at 0. Stepping back runs the same ring in reverse.
void FooterMixerComponent::stepCabinet (int chain, bool next)
{
    const Chain& c = chains[chain];
    const int count = CabinetHandler::getInstance().getNumBuiltInIRs();
    // Choosing a cabinet by hand releases the lock first; otherwise the next sync to the amplifier
    // model would overwrite the choice.
    processor.setProgramMetadataWithUndo (Vantor::String (c.lock), Vantor::Variant (false));
    const std::pair<int, const char*> slots[2] = {{c.firstModel, c.firstEntry}, {c.secondModel, c.secondEntry}};
    // A model parameter below 0.5 means the slot plays its internal cabinet. Both slots must do so
    // for the numbered stepping; if either does not, the loop at the end handles the step.
    const bool bothInternal =
        parameterValue (processor, c.firstModel) < 0.5f && parameterValue (processor, c.secondModel) < 0.5f;
    if (bothInternal)
    {
        for (const auto& [model, entry] : slots)
        {
            // Each slot steps from its own entry, so two different cabinets stay different. An
            // entry without a readable number gives 0: next then selects cabinet 1, and previous
            // selects the last one.
            const int n = cabinetNumber (processor.getProgramMetadata (Vantor::String (entry)));
            if (next)
            {
                // At the end of the list only the model parameter changes; the entry keeps its old
                // name until the slot comes back to an internal cabinet.
                if (n == count)
                    setNotifying (processor, model, 1.0f);
                else
                    processor.setProgramMetadataWithUndo (Vantor::String (entry),
                                                          Vantor::Variant (cabinetName (n + 1 > count ? 1 : n + 1)));
            }
            else if (n == 1)
                setNotifying (processor, model, 1.0f);
            else
                processor.setProgramMetadataWithUndo (Vantor::String (entry),
                                                      Vantor::Variant (cabinetName (n - 1 <= 0 ? count : n - 1)));
        }
        FooterRefresh::showPageOf (*this, c.cabPage);
        repaint();
        return;
    }
    for (const auto& [model, entry] : slots)
    {
        // A slot already on an internal cabinet stays as it is, so this step brings the other slot
        // back to join it.
        if (parameterValue (processor, model) < 0.5f)
            continue;
        // The name is written before the parameter drops to 0, so the slot never turns internal
        // while its entry still holds the earlier cabinet. Next enters the list at 1, previous at
        // its end.
        processor.setProgramMetadataWithUndo (Vantor::String (entry),
                                              Vantor::Variant (cabinetName (next ? 1 : count)));
        setNotifying (processor, model, 0.0f);
    }
}

// Sorts a click by its source: modules with a plain page first, then the controls of each chain,
// then the pop-up buttons. The solo buttons have no branch because they are attached to their
// parameters.
void FooterMixerComponent::buttonClicked (juce::Button* button)
{
    // Read once before anything changes, so the choice between toggling a module and opening its
    // page rests on the page shown at the click.
    const int page = FooterRefresh::currentPageOf (*this);
    // Each row holds a button, its page and its on/off parameter. The amplifier buttons are left
    // to the chain loop, since opening their page may also sync the cabinets.
    const std::tuple<juce::Button*, int, int> modules[] = {{&stompButton, 0, stompsStatus},
                                                           {&cabAButton, 2, cabAStatus},
                                                           {&cabBButton, 4, cabBStatus},
                                                           {&eqButton, 5, eqStatus}};
    for (const auto& [moduleButton, target, status] : modules)
        if (button == moduleButton)
        {
            if (page == target)
                toggleParameter (processor, status);
            else
            {
                FooterRefresh::showPageOf (*this, target);
                repaint();
            }
            return;
        }

    for (int chain = 0; chain < 2; ++chain)
    {
        // A chain's actions read the program and write what follows from it (the amplifier and
        // cabinet steps, the lock and its sync) in one hold: a host's restore cannot land between.
        const std::lock_guard<std::recursive_mutex> lock (processor.getStateLock());
        const Chain& c = chains[chain];
        if (button == &getAmpButton (chain))
        {
            if (page == c.ampPage)
                toggleParameter (processor, c.ampStatus);
            else
            {
                FooterRefresh::showPageOf (*this, c.ampPage);
                if (metadataIsTrue (processor, c.lock))
                    syncCabinetsToAmpModel (chain);
                repaint();
            }
            return;
        }
        if (button == &getCabLockButton (chain))
        {
            // Locking aligns the cabinets at once, while unlocking leaves the entries as they are.
            // The stored flag is what counts afterwards: refreshControls sets the button from it.
            const bool on = button->getToggleState();
            processor.setProgramMetadataWithUndo (Vantor::String (c.lock), Vantor::Variant (on));
            if (on)
                syncCabinetsToAmpModel (chain);
            return;
        }
        if (button == &getAmpNext (chain) || button == &getAmpPrevious (chain))
            return stepAmplifier (chain, button == &getAmpNext (chain) ? 1 : -1);
        if (button == &getCabNext (chain) || button == &getCabPrevious (chain))
            return stepCabinet (chain, button == &getCabNext (chain));
    }

    // Reached with the state lock released, as only visibility changes here. The tuner module
    // itself is switched later, when refreshPopups sees its pop-up.
    if (button == &gearButton)
        FooterRefresh::flipVisibility (inputLevelPopup);
    else if (button == &tunerButton)
        FooterRefresh::flipVisibility (tunerPopup);
    else if (button == &midiButton)
        FooterRefresh::flipVisibility (midiSettingsPopup);
}

void FooterMixerComponent::sliderValueChanged (juce::Slider* slider)
{
    // Other sliders also report here when this object listens to them, so the source is checked;
    // only the input knob is stored this way.
    if (slider == &inputKnob)
        processor.setSessionMetadata (Vantor::String ("InputLevel"), Vantor::Variant (inputKnob.getValue()));
}

// Pulls the processor's state into the controls. The setters here suppress notifications, so
// showing a host or preset change is not taken for a user edit and written back.
void FooterMixerComponent::refreshControls()
{
    const std::pair<juce::Component*, int> modules[] = {{&stompButton, stompsStatus}, {&ampAButton, ampAStatus},
                                                        {&ampBButton, ampBStatus},    {&cabAButton, cabAStatus},
                                                        {&cabBButton, cabBStatus},    {&eqButton, eqStatus}};
    for (const auto& [component, status] : modules)
        component->setAlpha (parameterValue (processor, status) >= 0.5f ? 1.0f : 0.4f);

    // Outside an editor the page is -1, which matches none of the comparisons, so no module button
    // is lit.
    const int page = FooterRefresh::currentPageOf (*this);
    stompButton.setToggleState (page == 0, juce::dontSendNotification);
    ampAButton.setToggleState (page == 1, juce::dontSendNotification);
    ampBButton.setToggleState (page == 3, juce::dontSendNotification);
    cabAButton.setToggleState (page == 2, juce::dontSendNotification);
    cabBButton.setToggleState (page == 4, juce::dontSendNotification);
    eqButton.setToggleState (page == 5, juce::dontSendNotification);
    cabALock.setToggleState (metadataIsTrue (processor, "AmpCabinetALocked"), juce::dontSendNotification);
    cabBLock.setToggleState (metadataIsTrue (processor, "AmpCabinetBLocked"), juce::dontSendNotification);

    FooterRefresh::refreshLevels (processor, inputKnob, outputKnob, gateKnob, meters);

    soloA.setToggleState (parameterValue (processor, chainASolo) >= 0.5f, juce::dontSendNotification);
    soloB.setToggleState (parameterValue (processor, chainBSolo) >= 0.5f, juce::dontSendNotification);
    const std::pair<juce::Slider*, int> mixer[] = {{&levelA, chainALevel}, {&levelB, chainBLevel},
                                                   {&blendFader, mixerBlend}};
    // Parameter values run from 0 to 1 and are stretched over each slider's own range. On a slider
    // from 0 to 10, for example, 0.25 would become 2.5.
    for (const auto& [slider, index] : mixer)
        slider->setValue (slider->getMinimum()
                              + (slider->getMaximum() - slider->getMinimum()) * parameterValue (processor, index),
                          juce::dontSendNotification);

    // The learn window can close after this footer is gone. The safe pointer turns null on
    // deletion, so a late callback does nothing instead of using a dead object.
    juce::Component::SafePointer<FooterMixerComponent> self (this);
    FooterRefresh::refreshPopups (processor, *this, gearButton, tunerButton, midiButton, inputLevelPopup, tunerPopup,
                                  midiSettingsPopup, midiLearnWindow,
                                  [self] (int result)
                                  {
                                      if (self != nullptr)
                                          self->onMidiLearnWindowClosed (result);
                                  });
}

void FooterMixerComponent::onMidiLearnWindowClosed (int result)
{
    // Fetching the window through learnWindowOf gives a valid reference even if the holder is
    // empty, because it makes the window at first use.
    FooterRefresh::closeLearnWindow (processor, FooterRefresh::learnWindowOf (midiLearnWindow), &midiSettingsPopup, result);
}

void FooterMixerComponent::layoutControls()
{
    // Without a resize helper there is nothing to convert the base coordinates with, so the layout
    // is left untouched.
    auto* helper = getResizeHelper();
    if (helper == nullptr)
        return;
    for (juce::Component* c : std::initializer_list<juce::Component*>{&tunerButton, &stompButton, &ampAButton,
                                                                     &ampBButton, &cabAButton, &cabBButton,
                                                                     &eqButton, &midiButton, &inputKnob, &outputKnob})
        c->setTransform (getHalfScaleTransform());
    gateKnob.setTransform (juce::AffineTransform::scale (0.36f));
    // The step buttons are 24 square, so this scale draws them at 18 in base units. Sizes and
    // transforms are set before the placing calls below.
    for (auto* step : {&ampANext, &ampAPrevious, &cabANext, &cabAPrevious, &ampBNext, &ampBPrevious, &cabBNext,
                       &cabBPrevious})
        step->setTransform (juce::AffineTransform::scale (0.75f));
    cabALock.setTransform (juce::AffineTransform::scale (0.4f));
    cabBLock.setTransform (juce::AffineTransform::scale (0.4f));
    levelA.setTransform (juce::AffineTransform::scale (0.3f));
    levelB.setTransform (juce::AffineTransform::scale (0.3f));
    soloA.setTransform (juce::AffineTransform::scale (0.85f));
    soloB.setTransform (juce::AffineTransform::scale (0.85f));
    for (auto& caption : captions)
        caption.setSize (120, 16);
    for (auto* meter : meters)
        meter->setSize (8, 112);

    helper->placeComponent (&inputKnob, 152, 830);
    helper->placeComponent (&gateKnob, 296, 830);
    helper->placeComponent (&gearButton, 212, 808);
    helper->placeComponent (&tunerButton, 440, 830);
    helper->placeComponent (&stompButton, 584, 830);
    // Chain A's row lies 60 above chain B's throughout: buttons at 775 and 835, locks at 753 and
    // 813, levels and solos at 780 and 840. The arrows stand 65 to each side of an amplifier
    // button and 40 to each side of a cabinet button.
    helper->placeComponent (&ampAPrevious, 663, 775);
    helper->placeComponent (&ampAButton, 728, 775);
    helper->placeComponent (&ampANext, 793, 775);
    helper->placeComponent (&ampBPrevious, 663, 835);
    helper->placeComponent (&ampBButton, 728, 835);
    helper->placeComponent (&ampBNext, 793, 835);
    helper->placeComponent (&cabAPrevious, 832, 775);
    helper->placeComponent (&cabAButton, 872, 775);
    helper->placeComponent (&cabANext, 912, 775);
    helper->placeComponent (&cabBPrevious, 832, 835);
    helper->placeComponent (&cabBButton, 872, 835);
    helper->placeComponent (&cabBNext, 912, 835);
    helper->placeComponent (&cabALock, 927, 753);
    helper->placeComponent (&cabBLock, 927, 813);
    helper->placeComponent (&levelA, 1016, 780);
    helper->placeComponent (&levelB, 1016, 840);
    helper->placeComponent (&soloA, 1056, 780);
    helper->placeComponent (&soloB, 1056, 840);
    helper->placeComponent (&blendFader, 1088, 820);
    helper->placeComponent (&eqButton, 1160, 830);
    helper->placeComponent (&midiButton, 1304, 830);
    helper->placeComponent (&outputKnob, 1448, 830);
    for (int i = 0; i < 10; ++i)
    {
        helper->placeComponent (&captions[i], captionX[i], 880);
        helper->setScaledFont (captions[i], 12.0f);
    }
    // The output meters are measured from the right edge to mirror the input pair: with a width of
    // 1600 they land at 1549 and 1560, against 40 and 51. Left stays to the left of right in both
    // pairs.
    const int width = helper->getBaseWidth();
    helper->placeComponent (&inputMeterL, 40, 830);
    helper->placeComponent (&inputMeterR, 51, 830);
    helper->placeComponent (&outputMeterL, width - 51, 830);
    helper->placeComponent (&outputMeterR, width - 40, 830);
    helper->setScaledCentre (&inputLabel, 152, 766);
    helper->setScaledCentre (&outputLabel, 1448, 766);
    helper->setScaledCentre (&gateLabel, 296, 766);
    // The level labels sit 60 to the left of their knobs, as the other row lies directly above or
    // below; the input, output and gate labels go above theirs.
    helper->setScaledCentre (&levelALabel, 956, 780);
    helper->setScaledCentre (&levelBLabel, 956, 840);
    helper->setScaledCentre (&blendLabel, 1166, 775);
    // Pop-ups go to the middle of the base area, 800 by 450, and are placed even while hidden, so
    // showing one needs no new layout.
    for (juce::Component* popup : std::initializer_list<juce::Component*>{&inputLevelPopup, &tunerPopup,
                                                                         &midiSettingsPopup})
        helper->placeComponent (popup, width / 2, helper->getBaseHeight() / 2);
}
