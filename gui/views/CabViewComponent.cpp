/*
 * Runs the cabinet page of one side: two cabinets, each set to a built-in cabinet or an
 * impulse-response file, and a blend between them. Its state lives in the processor, as parameters
 * reached through getParameterIndex and as program metadata reached through getSideKey. User
 * actions write there, and refreshControls reads both back into the controls. The file names
 * offered by a cabinet's external combo come from its slot's siblingFiles, which
 * refreshImpulseResponseList fills from the folder of the stored file; combo ids and the arrow
 * buttons index that list, so it must be filled before they are used.
 */
#include "gui/views/CabViewComponent.h"

#include "core/DirectoryIterator.h"
#include "gui/PluginResourceLoader.h"
#include "gui/RigloftLookAndFeel.h"
#include "gui/alerts/AlertWindows.h"
#include "gui/views/ViewParameters.h"
#include "processor/PluginProcessor.h"

#include <algorithm>

namespace
{
// Cabinet-simulator parameter types (its own indices) of cabinet 1; cabinet 2 adds 10.
enum Type
{
    model = 1,
    micX = 2,
    micY = 3,
    micZ = 4,
    micW = 5,
    hpf = 6,
    lpf = 7,
    resonance = 8,
    phase = 9,
    level = 10,
    // Shared by both cabinets, so it goes to getParameterIndex without typeOf: the shift of 10
    // would make it 31, outside the accepted types 1 to 21.
    blend = 21
};

// Meant for the types 1 to 10, which both cabinets have. The level of cabinet 2 is 10 + 10 = 20,
// and getParameterIndex turns that into 264 on side 0.
int typeOf (int cabinet, int type)
{
    return type + (cabinet == 0 ? 0 : 10);
}

// This key and the one from impulseResponseKey are generic: they name the cabinet but not the
// side. They have to pass through getSideKey before they reach the metadata, which storedText and
// writeMetadata take care of.
juce::String internalCabinetKey (int cabinet)
{
    return cabinet == 0 ? "InternalCabinet" : "InternalCabinet2";
}

juce::String impulseResponseKey (int cabinet)
{
    return cabinet == 0 ? "IRPath" : "IRPath2";
}

Vantor::String vantorText (const juce::String& text)
{
    return Vantor::String (text.toRawUTF8());
}

const CabinetHandler& catalogue()
{
    return CabinetHandler::getInstance();
}

// Compares the path text without regard to case, so "a.wav" and "A.WAV" in one folder count as the
// same file. Two different spellings of a route to one file do not match.
bool samePath (const Vantor::File& a, const Vantor::File& b)
{
    return a.getPath().equalsIgnoreCase (b.getPath());
}

juce::Font regular (float height)
{
    return juce::Font (RigloftLookAndFeel::getRegularTypeface()).withHeight (height);
}
} // namespace

const juce::String CabViewComponent::invalidFileMessage = "The selected audio file format is not valid for this plug-in.";

juce::String CabViewComponent::missingFileTooltip (const juce::String& path)
{
    return "Error loading IR from path:\n" + path + ".\nCheck if the file exists on your drive";
}

// Builds one cabinet's controls with their images; sizes, listeners and parameter attachments
// follow in the view's constructor. Each value readout is tied to its knob by address, so the two
// have to stay together in the same slot.
CabViewComponent::Slot::Slot (const juce::String& n)
    : internalCombo ({}),
      externalCombo ({}),
      internalPrevious (PluginResourceLoader::getCommonsImage ("IconPrev.png"), 0.75f, {}),
      internalNext (PluginResourceLoader::getCommonsImage ("IconNext.png"), 0.75f, {}),
      externalPrevious (PluginResourceLoader::getCommonsImage ("IconPrev.png"), 0.75f, {}),
      externalNext (PluginResourceLoader::getCommonsImage ("IconNext.png"), 0.75f, {}),
      internalSelect (PluginResourceLoader::getCommonsImage ("ButtonPower.png"), 0.75f, {}),
      externalSelect (PluginResourceLoader::getCommonsImage ("ButtonPower.png"), 0.75f, {}),
      phaseSwitch (PluginResourceLoader::getCommonsImage ("ButtonPhase.png"), 0.75f, {}),
      distanceLink (PluginResourceLoader::getCommonsImage ("ButtonLink.png"), 0.75f, {}),
      hpfLink (PluginResourceLoader::getCommonsImage ("ButtonLink.png"), 0.75f, {}),
      lpfLink (PluginResourceLoader::getCommonsImage ("ButtonLink.png"), 0.75f, {}),
      distanceKnob (PluginResourceLoader::getCommonsImage ("KnobDefault.png"), 111, false, {}),
      angleKnob (PluginResourceLoader::getCommonsImage ("KnobDefault.png"), 111, false, {}),
      hpfKnob (PluginResourceLoader::getCommonsImage ("KnobDefault.png"), 111, false, {}),
      lpfKnob (PluginResourceLoader::getCommonsImage ("KnobDefault.png"), 111, false, {}),
      resonanceKnob (PluginResourceLoader::getCommonsImage ("KnobDefault.png"), 111, false, {}),
      levelSlider (juce::Slider::LinearVertical, {}),
      distanceValue (&distanceKnob),
      angleValue (&angleKnob),
      hpfValue (&hpfKnob),
      lpfValue (&lpfKnob),
      resonanceValue (&resonanceKnob)
{
    // The buttons are pictures without text, so these titles are what accessibility clients get
    // for them. The knobs, the level slider and the blend slider receive theirs in the view's
    // constructor.
    internalPrevious.setTitle ("Internal Cabinet " + n + " Previous Microphone");
    internalNext.setTitle ("Internal Cabinet " + n + " Next Microphone");
    externalPrevious.setTitle ("External Cabinet " + n + " Previous Impulse Response");
    externalNext.setTitle ("External Cabinet " + n + " Next Impulse Response");
    internalSelect.setTitle ("Internal Cabinet " + n + " Model");
    externalSelect.setTitle ("External Cabinet " + n + " Impulse Response");
    phaseSwitch.setTitle ("Cabinet " + n + " Phase Switch");
    distanceLink.setTitle ("Cabinet " + n + " Link Distance");
    hpfLink.setTitle ("Cabinet " + n + " Link High Pass Filter");
    lpfLink.setTitle ("Cabinet " + n + " Link Low pass Filter");
}

// Works in several passes over both cabinets: appearance and positioners, file lists, attachments
// and child components, knobs and listeners, click handlers, then MIDI learn and titles. The order
// matters where a later pass uses what an earlier one made, as with the positioners. The base size
// is set last, when all controls exist.
CabViewComponent::CabViewComponent (CRVSonmoraAFAudioProcessor& p, const juce::String& name, int s)
    : AudioApplicationEditor (p, name), blendSlider (juce::Slider::LinearHorizontal, {}), processor (p), side (s),
      cabinet1 ("1"), cabinet2 ("2")
{
    for (int c = 0; c < 2; ++c)
    {
        auto& slot = getSlot (c);
        // Has to exist before the later passes, which dereference it to bind its parameters, add
        // it as a child and register the view as its listener.
        slot.positioner = std::make_unique<CabinetMicPositionerComponent> (p, "CabinetMicPositionerView");

        slot.nameLabel.setFont (regular (14.0f));
        slot.nameLabel.setJustificationType (juce::Justification::centred);
        // The name lies on top of the internal combo, so it lets clicks through; otherwise it
        // would keep the combo from opening.
        slot.nameLabel.setInterceptsMouseClicks (false, false);
        const auto sectionJustification =
            c == 0 ? juce::Justification::centredLeft : juce::Justification::centredRight;
        for (auto [label, text] : {std::pair{&slot.internalCaption, "INTERNAL CABINET"},
                                   std::pair{&slot.externalCaption, "IMPULSE RESPONSE"}})
        {
            label->setText (text, juce::dontSendNotification);
            label->setFont (regular (12.0f));
            label->setJustificationType (sectionJustification);
            label->setSize (480, 18);
        }
        for (auto [label, text] : {std::pair{&slot.distanceCaption, "DISTANCE"}, std::pair{&slot.angleCaption, "ANGLE"},
                                   std::pair{&slot.hpfCaption, "HPF"}, std::pair{&slot.lpfCaption, "LPF"},
                                   std::pair{&slot.resonanceCaption, "RESONANCE"}})
        {
            label->setText (text, juce::dontSendNotification);
            label->setFont (regular (14.0f));
            label->setJustificationType (juce::Justification::centred);
            label->setSize (480, 18);
        }

        auto& levelSlider = slot.levelSlider;
        levelSlider.setSliderStyle (juce::Slider::LinearVertical);
        levelSlider.setSize (72, 320);
        levelSlider.setTextBoxStyle (juce::Slider::TextBoxAbove, true, 72, 36);
        // A starting range for the file stage. refreshControls moves it to -36..0 dB while the
        // built-in cabinet is chosen, always 36 dB wide.
        levelSlider.setRange (-18.0, 18.0, 0.1);
        levelSlider.setTextValueSuffix ("\ndB");
        levelSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        levelSlider.setColour (juce::Slider::textBoxBackgroundColourId, RigloftLookAndFeel::getBackgroundColour());
        levelSlider.setColour (juce::Slider::textBoxTextColourId, RigloftLookAndFeel::getTextColour());
        levelSlider.setAlwaysOnTop (true);
    }
    blendSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    blendSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The same 0..1 range as the parameter, so refreshControls can set the slider to the parameter
    // value without any conversion.
    blendSlider.setRange (0.0, 1.0);
    blendSlider.setSize (320, 36);
    for (auto* readout : {&blendLeft, &blendRight})
    {
        readout->setSize (72, 36);
        readout->setJustificationType (juce::Justification::centred);
        // The readouts reach over the ends of the slider: centred 184 from its middle and 72 wide,
        // they start at 148, while the slider extends to 160. Clicks on those 12 units have to go
        // through to the slider.
        readout->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*readout);
    }

    // Also fills siblingFiles, so the arrow buttons can step through the folder before the combo
    // has been opened for the first time.
    refreshImpulseResponseList (0);
    refreshImpulseResponseList (1);

    for (int c = 0; c < 2; ++c)
    {
        auto& slot = getSlot (c);
        attachSliderToParameter (&slot.levelSlider, getParameterIndex (typeOf (c, level)), -1);
        attachButtonToParameter (&slot.phaseSwitch, getParameterIndex (typeOf (c, phase)), -1);
    }
    attachSliderToParameter (&blendSlider, getParameterIndex (blend), -1);
    blendSlider.setTitle ("Cabinets Blend");

    for (int c = 0; c < 2; ++c)
    {
        auto& slot = getSlot (c);
        // Adding the mark this way leaves its visible flag alone, so it keeps what
        // refreshImpulseResponseList decided above: a file already missing when the view opens is
        // marked from the start.
        addChildComponent (slot.missingFileMark);
        slot.missingFileMark.setImage (PluginResourceLoader::getCommonsImage ("IconWarning.png"));
        slot.missingFileMark.setSize (32, 32);
        // micZ and micW are bound here and attached to the distance and angle knobs further down,
        // so dragging the microphone and turning those knobs edit the same two parameters. micX
        // and micY have no knob on this page.
        slot.positioner->bindParameter (getParameterIndex (typeOf (c, micX)), CabinetMicPositionerComponent::localX);
        slot.positioner->bindParameter (getParameterIndex (typeOf (c, micY)), CabinetMicPositionerComponent::localY);
        slot.positioner->bindParameter (getParameterIndex (typeOf (c, micZ)),
                                        CabinetMicPositionerComponent::localDistance);
        slot.positioner->bindParameter (getParameterIndex (typeOf (c, micW)),
                                        CabinetMicPositionerComponent::localRotation);
        slot.internalCombo.addListener (this);
        // The combo's own text is made invisible because nameLabel, which lies over it, shows the
        // cabinet's key and name instead.
        slot.internalCombo.setColour (juce::ComboBox::textColourId, juce::Colours::transparentBlack);
        slot.externalCombo.setTextWhenNothingSelected ("No external IR Selected");
        slot.externalCombo.addListener (this);
        slot.internalCombo.setSize (360, 36);
        slot.externalCombo.setSize (360, 36);
        slot.nameLabel.setSize (330, 36);
        for (juce::Component* child : std::initializer_list<juce::Component*>{
                 &slot.internalCombo, &slot.externalCombo, &slot.internalPrevious, &slot.internalNext,
                 &slot.externalPrevious, &slot.externalNext, &slot.internalSelect, &slot.externalSelect,
                 &slot.distanceLink, &slot.hpfLink, &slot.lpfLink, &slot.nameLabel, &slot.internalCaption,
                 &slot.externalCaption, &slot.distanceCaption, &slot.angleCaption, &slot.hpfCaption, &slot.lpfCaption,
                 &slot.resonanceCaption, slot.positioner.get()})
            addAndMakeVisible (child);
        for (juce::Component* button : std::initializer_list<juce::Component*>{
                 &slot.internalPrevious, &slot.internalNext, &slot.externalPrevious, &slot.externalNext,
                 &slot.internalSelect, &slot.externalSelect, &slot.phaseSwitch, &slot.distanceLink, &slot.hpfLink,
                 &slot.lpfLink})
            button->setSize (36, 36);
    }

    for (int c = 0; c < 2; ++c)
    {
        auto& slot = getSlot (c);
        attachSliderToParameter (&slot.distanceKnob, getParameterIndex (typeOf (c, micZ)), -1);
        attachSliderToParameter (&slot.angleKnob, getParameterIndex (typeOf (c, micW)), -1);
        attachSliderToParameter (&slot.hpfKnob, getParameterIndex (typeOf (c, hpf)), -1);
        attachSliderToParameter (&slot.lpfKnob, getParameterIndex (typeOf (c, lpf)), -1);
        attachSliderToParameter (&slot.resonanceKnob, getParameterIndex (typeOf (c, resonance)), -1);
        slot.distanceKnob.setValueLabel (&slot.distanceValue, Vantor::ParameterTextToValueMapper (0.0f, 100.0f, 0, 0, "%"));
        slot.angleKnob.setValueLabel (&slot.angleValue, Vantor::ParameterTextToValueMapper (0.0f, 45.0f, 0, 0, ""));
        slot.resonanceKnob.setValueLabel (&slot.resonanceValue,
                                          Vantor::ParameterTextToValueMapper (0.0f, 100.0f, 0, 0, "%"));
        slot.hpfKnob.setValueLabel (&slot.hpfValue, Vantor::ParameterTextToValueMapper (10.0f, 400.0f, 0, 0, "Hz"));
        slot.lpfKnob.setValueLabel (&slot.lpfValue, Vantor::ParameterTextToValueMapper (6.0f, 22.05f, 0, 1, "KHz"));
        // The readouts start hidden. layoutControls puts them at x 266 for cabinet 1, almost where
        // the link buttons stand (x 262), so on the distance, HPF and LPF rows a visible readout
        // overlaps the link button.
        for (auto* value : {&slot.distanceValue, &slot.angleValue, &slot.hpfValue, &slot.lpfValue, &slot.resonanceValue})
        {
            value->setSize (80, 24);
            value->setJustificationType (juce::Justification::centred);
            addChildComponent (*value);
        }
        // Only the linkable knobs copy to the other cabinet.
        slot.distanceKnob.addListener (this);
        slot.hpfKnob.addListener (this);
        slot.lpfKnob.addListener (this);
        slot.positioner->addMicPositionListener (this);
    }

    for (int c = 0; c < 2; ++c)
    {
        auto& slot = getSlot (c);
        // The handlers run long after this loop has ended, so the cabinet number is copied into
        // them. The link handlers below may hold a reference to the slot, because the slot is a
        // member of the view and lives as long as its buttons.
        slot.internalPrevious.onClick = [this, c] { c == 0 ? previousInternalCabinet1() : previousInternalCabinet2(); };
        slot.internalNext.onClick = [this, c] { c == 0 ? nextInternalCabinet1() : nextInternalCabinet2(); };
        slot.externalPrevious.onClick = [this, c] { c == 0 ? previousImpulseResponse1() : previousImpulseResponse2(); };
        slot.externalNext.onClick = [this, c] { c == 0 ? nextImpulseResponse1() : nextImpulseResponse2(); };
        slot.internalSelect.onClick = [this, c] { selectModel (c, 0.0f); };
        slot.externalSelect.onClick = [this, c] { selectModel (c, 1.0f); };
        // The menus are rebuilt on each click rather than kept. For the files this means that a
        // .wav added to the folder in the meantime is offered too. The internal click rebuilds the
        // menus of both cabinets, the external one just its own list.
        slot.internalCombo.setClickCallback ([this] { showCabinetMenu(); });
        slot.externalCombo.setClickCallback ([this, c] { refreshImpulseResponseList (c); });
        slot.distanceLink.onClick = [this, &slot] { toggleLink (slot.distanceLink, "CabsLinkDistance"); };
        slot.hpfLink.onClick = [this, &slot] { toggleLink (slot.hpfLink, "CabsLinkHPF"); };
        slot.lpfLink.onClick = [this, &slot] { toggleLink (slot.lpfLink, "CabsLinkLPF"); };
    }

    for (int c = 0; c < 2; ++c)
    {
        auto& slot = getSlot (c);
        const auto learn = [this] (MidiConfigurableControl& control, int index)
        { control.setMidiLearnTarget (&processor, MidiLearnTarget{index, 0.0f, 1.0f, {}, false}); };
        learn (slot.distanceKnob, getParameterIndex (typeOf (c, micZ)));
        learn (slot.angleKnob, getParameterIndex (typeOf (c, micW)));
        learn (slot.hpfKnob, getParameterIndex (typeOf (c, hpf)));
        learn (slot.lpfKnob, getParameterIndex (typeOf (c, lpf)));
        learn (slot.resonanceKnob, getParameterIndex (typeOf (c, resonance)));
        learn (slot.levelSlider, getParameterIndex (typeOf (c, level)));
        learn (slot.phaseSwitch, getParameterIndex (typeOf (c, phase)));
        // There is one blend for both cabinets, so it is registered in the first pass alone.
        if (c == 0)
            learn (blendSlider, getParameterIndex (blend));

        const auto accent = RigloftLookAndFeel::getAccentColour();
        for (auto* button : {&slot.phaseSwitch, &slot.distanceLink, &slot.hpfLink, &slot.lpfLink})
            button->setColour (juce::TextButton::buttonOnColourId, accent.brighter (0.6f).withAlpha (1.0f));
        for (auto* button : {&slot.internalSelect, &slot.externalSelect})
            button->setColour (juce::TextButton::buttonOnColourId, accent.brighter (0.1f));

        const juce::String n (c + 1);
        slot.distanceKnob.setTitle ("Cabinet " + n + " Microphone Distance");
        slot.angleKnob.setTitle ("Cabinet " + n + " Microphone Angle");
        slot.hpfKnob.setTitle ("Cabinet " + n + " High Pass Filter");
        slot.lpfKnob.setTitle ("Cabinet " + n + " Low Pass Filter");
        slot.resonanceKnob.setTitle ("Cabinet " + n + " Resonance Level");
        slot.levelSlider.setTitle ("Cabinet " + n + " Output Level");
        // Taken out of the accessibility tree. The captions would repeat what the titles of the
        // controls beside them already say.
        for (juce::Component* excluded : std::initializer_list<juce::Component*>{
                 &slot.internalCaption, &slot.externalCaption, &slot.distanceCaption,
                 &slot.angleCaption, &slot.hpfCaption, &slot.lpfCaption, &slot.resonanceCaption,
                 slot.positioner.get()})
            excluded->setAccessible (false);
    }
    setBaseSize (1600, 900);
}

// The combos are members and are destroyed after this body has run, so the view stops listening to
// them first.
CabViewComponent::~CabViewComponent()
{
    for (int c = 0; c < 2; ++c)
    {
        getSlot (c).internalCombo.removeListener (this);
        getSlot (c).externalCombo.removeListener (this);
    }
}

// Looks the index up in a table because a cabinet's parameters do not lie in one block: on side 0
// cabinet 1 has 213, 237 to 243, 251 and 252, and cabinet 2 has 255 to 264. Type 11, the model of
// cabinet 2, gives 255 on side 0 and 265 on side 1. Entry 0 is a filler so that the type is the
// position; the order must follow the enum. Types outside 1 to 21 give -1.
int CabViewComponent::getParameterIndex (int type) const
{
    static const int sideA[22] = {-1,  213, 237, 238, 239, 240, 241, 242, 243, 251, 252,
                                  255, 256, 257, 258, 259, 260, 261, 262, 263, 264, 275};
    static const int sideB[22] = {-1,  215, 244, 245, 246, 247, 248, 249, 250, 253, 254,
                                  265, 266, 267, 268, 269, 270, 271, 272, 273, 274, 276};
    if (type < 1 || type > 21)
        return -1;
    return side == 0 ? sideA[type] : sideB[type];
}

// Puts the side's letter into a generic key, in front of a cabinet number if there is one:
// "IRPath2" becomes "IRPathA2" on side 0 and "IRPathB2" on side 1. The link and AmpLock keys have
// one form per side, so both cabinets share them. An unlisted key gives an empty string, so a new
// key needs its own branch here before storedText, storedBool or writeMetadata can use it.
juce::String CabViewComponent::getSideKey (const juce::String& key) const
{
    const bool a = side == 0;
    if (key == "IRPath")
        return a ? "IRPathA" : "IRPathB";
    if (key == "IRPath2")
        return a ? "IRPathA2" : "IRPathB2";
    if (key == "InternalCabinet")
        return a ? "InternalCabinetA" : "InternalCabinetB";
    if (key == "InternalCabinet2")
        return a ? "InternalCabinetA2" : "InternalCabinetB2";
    if (key == "AmpLock")
        return a ? "AmpCabinetALocked" : "AmpCabinetBLocked";
    if (key == "CabsLinkDistance")
        return a ? "CabsALinkDistance" : "CabsBLinkDistance";
    if (key == "CabsLinkHPF")
        return a ? "CabsALinkHPF" : "CabsBLinkHPF";
    if (key == "CabsLinkLPF")
        return a ? "CabsALinkLPF" : "CabsBLinkLPF";
    return {};
}

// Anything that is not a string reads as empty text, which the callers take as "nothing chosen".
// That is how the empty value written by comboBoxChanged clears a path.
juce::String CabViewComponent::storedText (const juce::String& genericKey) const
{
    const auto& value = processor.getProgramMetadata (vantorText (getSideKey (genericKey)));
    return value.isString() ? value.getString().toJuceString() : juce::String();
}

// A value that is not a bool reads as false, so a link counts as off until toggleLink has stored
// true for it.
bool CabViewComponent::storedBool (const juce::String& genericKey) const
{
    const auto& value = processor.getProgramMetadata (vantorText (getSideKey (genericKey)));
    return value.isBool() && value.getBool();
}

// Stores the value as an undoable step and tells whether the processor accepted it. The callers
// that write an impulse-response path treat false as an unusable file and show the alert; the
// other callers ignore the result.
bool CabViewComponent::writeMetadata (const juce::String& genericKey, const Vantor::Variant& value)
{
    return processor.setProgramMetadataWithUndo (vantorText (getSideKey (genericKey)), value).success;
}

// The model parameter is used as a two-way switch: below 0.5 the built-in cabinet, from 0.5 up the
// file. selectModel writes the two ends, 0 and 1.
bool CabViewComponent::isExternal (int cabinet) const
{
    return ViewParameters::value (processor, getParameterIndex (typeOf (cabinet, model))) >= 0.5f;
}

//==============================================================================
void CabViewComponent::refreshControls()
{
    // Values, texts and toggle states are set here without notification. Otherwise showing the
    // state would run the listeners, and sliderValueChanged would write a linked knob's value to
    // the other cabinet.
    blendSlider.setValue (ViewParameters::value (processor, getParameterIndex (blend)), juce::dontSendNotification);
    for (int c = 0; c < 2; ++c)
    {
        auto& slot = getSlot (c);
        auto& levelSlider = slot.levelSlider;
        // The shown level is the one the chosen stage applies: the built-in cabinet's range is -36..0 dB,
        // a file's -18..+18 dB.
        const double lowest = isExternal (c) ? -18.0 : -36.0;
        // The current minimum tells which of the two ranges is in force, so the range is replaced
        // just when the model has changed. This has to happen before the value is set, because the
        // next step computes the decibels from the slider's limits.
        if (levelSlider.getMinimum() != lowest)
            levelSlider.setRange (lowest, lowest + 36.0, 0.1);
        // Spreads the 0..1 parameter over the current range. A value of 0.75 shows as -36 + 27 =
        // -9 dB for the built-in cabinet and as -18 + 27 = +9 dB for a file.
        levelSlider.setValue (levelSlider.getMinimum() +
                                  (levelSlider.getMaximum() - levelSlider.getMinimum()) *
                                      ViewParameters::value (processor, getParameterIndex (typeOf (c, level))),
                              juce::dontSendNotification);
        slot.phaseSwitch.setToggleState (ViewParameters::isOn (processor, getParameterIndex (typeOf (c, phase))),
                                         juce::dontSendNotification);
        for (auto [knob, type] : {std::pair{&slot.distanceKnob, (int)micZ}, std::pair{&slot.angleKnob, (int)micW},
                                  std::pair{&slot.hpfKnob, (int)hpf}, std::pair{&slot.lpfKnob, (int)lpf},
                                  std::pair{&slot.resonanceKnob, (int)resonance}})
            knob->setValue (ViewParameters::value (processor, getParameterIndex (typeOf (c, type))),
                            juce::dontSendNotification);

        const bool external = isExternal (c);
        const auto name = storedText (internalCabinetKey (c));
        juce::String text = name;
        // The stored key is shown together with the catalogue's name for it. If the catalogue has
        // no such key, the bare key stays as the text.
        if (auto* entry = catalogue().getBuiltInIRs().findEntry (vantorText (name)))
            text = name + " - " + entry->value->name.toJuceString();
        slot.nameLabel.setText (text, juce::dontSendNotification);

        slot.internalSelect.setToggleState (!external, juce::dontSendNotification);
        slot.externalSelect.setToggleState (external, juce::dontSendNotification);
        // Makes the two buttons behave like a radio pair: the lit one ignores clicks and so cannot
        // be switched off, and just the other one can be pressed.
        slot.internalSelect.setInterceptsMouseClicks (external, external);
        slot.externalSelect.setInterceptsMouseClicks (!external, !external);

        // The inactive stage is dimmed but not disabled, so a cabinet can still be picked from the
        // dimmed internal list, and selectInternalCabinet then makes that stage the active one.
        // The filter, resonance, phase and level controls are not dimmed for either stage.
        const float internalAlpha = external ? 0.4f : 1.0f;
        const float externalAlpha = external ? 1.0f : 0.4f;
        for (juce::Component* child : std::initializer_list<juce::Component*>{
                 &slot.internalCombo, &slot.nameLabel, &slot.internalPrevious, &slot.internalNext, &slot.distanceKnob,
                 &slot.angleKnob, &slot.internalCaption, slot.positioner.get()})
            child->setAlpha (internalAlpha);
        for (juce::Component* child : std::initializer_list<juce::Component*>{
                 &slot.externalCombo, &slot.externalPrevious, &slot.externalNext, &slot.externalCaption})
            child->setAlpha (externalAlpha);

        // The link flags are stored per side, not per cabinet, so the link buttons of both
        // cabinets show the same state.
        const bool distanceLinked = storedBool ("CabsLinkDistance");
        const bool hpfLinked = storedBool ("CabsLinkHPF");
        const bool lpfLinked = storedBool ("CabsLinkLPF");
        slot.distanceLink.setToggleState (distanceLinked, juce::dontSendNotification);
        slot.hpfLink.setToggleState (hpfLinked, juce::dontSendNotification);
        slot.lpfLink.setToggleState (lpfLinked, juce::dontSendNotification);
    }
    // The cast cuts the fraction off, and the left figure is computed from the right one, so the
    // two add up to 100. A blend of 0.456 shows 55% on the left and 45% on the right.
    const int t = (int)(100.0f * ViewParameters::value (processor, getParameterIndex (blend)));
    blendLeft.setText (juce::String (100 - t) + "%", juce::dontSendNotification);
    blendRight.setText (juce::String (t) + "%", juce::dontSendNotification);
    cabinet1.positioner->refresh (false);
    cabinet2.positioner->refresh (false);
}

// Draws the two cabinet pictures over the whole area and the shadow on top. The opacity stays set
// in the graphics context until it is changed, so each picture sets its own and the shadow goes
// back to 1. Since the dimming depends on the model parameters, a change of model needs a repaint
// as well as a refresh of the controls.
void CabViewComponent::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setOpacity (isExternal (0) ? 0.4f : 1.0f);
    g.drawImage (PluginResourceLoader::getCommonsImage ("CabMesa2001LeftBlur2.png"), area);
    g.setOpacity (isExternal (1) ? 0.4f : 1.0f);
    g.drawImage (PluginResourceLoader::getCommonsImage ("CabMesa2001RightBlur2.png"), area);
    g.setOpacity (1.0f);
    g.drawImage (PluginResourceLoader::getCommonsImage ("BackgroundShadow.png"), area);
}

void CabViewComponent::layoutControls()
{
    // Without a resize helper there is nothing to place the controls with, so the layout is
    // skipped. All positions below are in the units of the 1600 x 900 base size and name the
    // centre of a control.
    auto* helper = getResizeHelper();
    if (helper == nullptr)
        return;
    const int w = helper->getBaseWidth();
    for (int c = 0; c < 2; ++c)
    {
        auto& slot = getSlot (c);
        const bool left = c == 0;
        // x of cabinet 1, or the mirrored x of cabinet 2 as the layout gives it.
        const auto at = [left] (int x1, int x2) { return left ? x1 : x2; };
        helper->placeComponent (&slot.internalCombo, at (383, 1216), 160);
        helper->placeComponent (&slot.nameLabel, at (368, 1201), 160);
        helper->placeComponent (&slot.internalSelect, at (101, 1498), 160);
        helper->placeComponent (&slot.internalPrevious, at (141, 1418), 160);
        helper->placeComponent (&slot.internalNext, at (181, 1458), 160);
        helper->placeComponent (&slot.externalCombo, at (383, 1216), 740);
        helper->placeComponent (&slot.missingFileMark, at (61, 1538), 740);
        helper->placeComponent (&slot.externalSelect, at (101, 1498), 740);
        helper->placeComponent (&slot.externalPrevious, at (141, 1418), 740);
        helper->placeComponent (&slot.externalNext, at (181, 1458), 740);
        // With a width of 1600 the captions sit at 400 - 80 = 320 and 1200 + 80 = 1280, the same
        // distance from the middle at 800.
        helper->placeComponent (&slot.internalCaption, left ? w / 4 - 80 : 3 * w / 4 + 80, 198);
        helper->placeComponent (&slot.externalCaption, left ? w / 4 - 80 : 3 * w / 4 + 80, 700);
        helper->placeComponent (slot.positioner.get(), at (582, 1018), 506);
        const int knobX = at (202, 1401), valueX = at (266, 1337);
        int y = 309;
        for (auto [knob, caption, value] :
             {std::tuple{&slot.distanceKnob, &slot.distanceCaption, &slot.distanceValue},
              std::tuple{&slot.angleKnob, &slot.angleCaption, &slot.angleValue},
              std::tuple{&slot.hpfKnob, &slot.hpfCaption, &slot.hpfValue},
              std::tuple{&slot.lpfKnob, &slot.lpfCaption, &slot.lpfValue},
              std::tuple{&slot.resonanceKnob, &slot.resonanceCaption, &slot.resonanceValue}})
        {
            // The knob is shrunk by its transform and not by its bounds, so in its own coordinates
            // it is about three times as large as it appears on the page.
            knob->setTransform (juce::AffineTransform::scale (0.33f));
            helper->placeComponent (knob, knobX, y);
            helper->placeComponent (caption, knobX, y + 40);
            helper->setScaledCentre (value, valueX, y);
            y += 80;
        }
        // The link buttons repeat the y values of their knobs. The loop starts at 309 and adds 80
        // per row, which gives 309 for distance, 469 for HPF and 549 for LPF; the phase switch at
        // 629 is level with resonance. A new start, step or order of the knobs means changing
        // these numbers too.
        const int linkX = at (262, 1341);
        helper->placeComponent (&slot.distanceLink, linkX, 309);
        helper->placeComponent (&slot.hpfLink, linkX, 469);
        helper->placeComponent (&slot.lpfLink, linkX, 549);
        helper->placeComponent (&slot.phaseSwitch, at (101, 1498), 629);
        helper->placeComponent (&slot.levelSlider, left ? 101 : w - 101, 444);
    }
    helper->placeComponent (&blendSlider, w / 2, 160);
    helper->placeComponent (&blendLeft, w / 2 - 184, 160);
    helper->placeComponent (&blendRight, w / 2 + 184, 160);
}

//==============================================================================
void CabViewComponent::sliderValueChanged (juce::Slider* slider)
{
    // Copies a moved distance, HPF or LPF knob to the other cabinet if its link is on. The search
    // goes through both slots and stops at the first match; a slider without a link leaves key
    // null both times and has no effect. The HPF knob of cabinet 2, for example, writes type 6 of
    // cabinet 1, which is parameter 241 on side 0.
    for (int c = 0; c < 2; ++c)
    {
        auto& slot = getSlot (c);
        const int other = 1 - c;
        const char* key = nullptr;
        int type = 0;
        if (slider == &slot.distanceKnob)
            key = "CabsLinkDistance", type = micZ;
        else if (slider == &slot.hpfKnob)
            key = "CabsLinkHPF", type = hpf;
        else if (slider == &slot.lpfKnob)
            key = "CabsLinkLPF", type = lpf;
        if (key == nullptr)
            continue;
        // The knob's own value: its attachment may write its parameter only after this listener.
        const double low = slider->getMinimum(), high = slider->getMaximum();
        // Turns the knob's position into the 0..1 scale of the parameters, whatever range the knob
        // has: 3 on a range of 0 to 10 would give 0.3. The range must not be empty, as its width
        // is the divisor.
        const float moved = juce::jlimit (0.0f, 1.0f, (float)((slider->getValue() - low) / (high - low)));
        if (storedBool (key))
            ViewParameters::writeWithoutGesture (processor, getParameterIndex (typeOf (other, type)), moved);
        return;
    }
}

// The counterpart of sliderValueChanged for a dragged microphone. Just the distance is copied; x,
// y and angle stay separate for each cabinet. It reads the distance from the parameter and not
// from the positioner, so the positioner has to write its parameter before it calls this.
void CabViewComponent::micPositionChanged (CabinetMicPositionerComponent* positioner)
{
    if (!storedBool ("CabsLinkDistance"))
        return;
    if (positioner == cabinet1.positioner.get())
        ViewParameters::writeWithoutGesture (processor, getParameterIndex (typeOf (1, micZ)),
                                             ViewParameters::value (processor, getParameterIndex (typeOf (0, micZ))));
    else if (positioner == cabinet2.positioner.get())
        ViewParameters::writeWithoutGesture (processor, getParameterIndex (typeOf (0, micZ)),
                                             ViewParameters::value (processor, getParameterIndex (typeOf (1, micZ))));
}

void CabViewComponent::micDragStarted (CabinetMicPositionerComponent*)
{
    repaint();
}

void CabViewComponent::micDragEnded (CabinetMicPositionerComponent*)
{
    repaint();
}

// Stores the state the button has when the click handler runs. The values of the two cabinets are
// not touched here: the other cabinet follows with the next movement of a linked knob or
// microphone.
void CabViewComponent::toggleLink (juce::Button& button, const char* genericKey)
{
    writeMetadata (genericKey, Vantor::Variant (button.getToggleState()));
    repaint();
}

// Takes 0 for the built-in cabinet and 1 for the file. The repaint is needed because paint dims
// the cabinet's picture according to this parameter.
void CabViewComponent::selectModel (int cabinet, float value)
{
    ViewParameters::write (processor, getParameterIndex (typeOf (cabinet, model)), value);
    repaint();
}

//==============================================================================
// Cabinet and impulse-response choice.

void CabViewComponent::showCabinetMenu()
{
    // Rebuilds the internal menus of both cabinets from the catalogue. An item's id is 100 plus
    // its catalogue index, and selectInternalCabinet subtracts the 100 again, so the two must be
    // changed together. Keys without an entry are left out but still use up their index: after a
    // gap at index 3, the next item is 104, not 103.
    const auto& handler = catalogue();
    const auto& categories = handler.getCategories();
    for (int c = 0; c < 2; ++c)
    {
        auto& combo = getSlot (c).internalCombo;
        combo.clear (juce::dontSendNotification);
        combo.setTextWhenNothingSelected ("Select a cabinet...");
        combo.addSectionHeading ("Internal cabinets");

        const auto stored = storedText (internalCabinetKey (c));
        const bool external = isExternal (c);
        // One menu per category, filled completely before any of them is attached: addSubMenu
        // takes the menu as it is at that moment, so items added afterwards would not appear.
        std::vector<juce::PopupMenu> subMenus ((size_t)categories.size());
        int currentCategory = -1, currentId = -1;
        for (int i = 0; i < handler.getNumBuiltInIRs(); ++i)
        {
            const auto& key = handler.getKeyAt (i);
            const auto* entry = handler.getBuiltInIRs().findEntry (key);
            if (entry == nullptr)
                continue;
            const int id = 100 + i;
            const juce::String keyText = key.toJuceString();
            juce::PopupMenu::Item item (keyText + " - " + entry->value->name.toJuceString());
            item.itemID = id;
            item.action = [this, c, id] { c == 0 ? selectInternalCabinet1 (id) : selectInternalCabinet2 (id); };
            const auto category = entry->value->category;
            // An entry with no category, or with one that is not in the catalogue's list, goes
            // directly into the root menu, so it can still be chosen.
            const int categoryIndex = category.isEmpty() ? -1 : categories.indexOf (category);
            if (categoryIndex < 0)
                combo.getRootMenu()->addItem (item);
            else
            {
                subMenus[(size_t)categoryIndex].addItem (item);
                // The category is ticked just while the built-in stage is active. The id is
                // remembered in either case, but it is selected further down under the same
                // condition.
                if (!external && keyText == stored)
                    currentCategory = categoryIndex;
            }
            if (keyText == stored)
                currentId = id;
        }
        if (categories.size() > 0)
        {
            combo.addSectionHeading ("Internal IRs");
            for (int k = 0; k < categories.size(); ++k)
                combo.getRootMenu()->addSubMenu (categories.getReference (k).toJuceString(), subMenus[(size_t)k], true, nullptr,
                                                 k == currentCategory, 0);
        }
        if (!external && currentId >= 0)
            combo.setSelectedId (currentId, juce::dontSendNotification);
    }
}

void CabViewComponent::selectInternalCabinet (int cabinet, int itemId)
{
    // Ids below 100 do not belong to cabinets, and an index past the end of the catalogue is
    // ignored as well, so nothing is written for either.
    if (itemId < 100)
        return;
    const int i = itemId - 100;
    const auto& handler = catalogue();
    if (i >= handler.getNumBuiltInIRs())
        return;
    // Picking from the menu also switches the cabinet to the built-in stage, unlike the arrow
    // buttons, which leave the model as it is. Both ways of choosing clear the AmpLock flag of the
    // side.
    ViewParameters::writeWithoutGesture (processor, getParameterIndex (typeOf (cabinet, model)), 0.0f);
    writeMetadata (internalCabinetKey (cabinet), Vantor::Variant (handler.getKeyAt (i)));
    writeMetadata ("AmpLock", Vantor::Variant (false));
}

void CabViewComponent::selectInternalCabinet1 (int itemId)
{
    selectInternalCabinet (0, itemId);
}

void CabViewComponent::selectInternalCabinet2 (int itemId)
{
    selectInternalCabinet (1, itemId);
}

void CabViewComponent::stepInternalCabinet (int cabinet, int step)
{
    // Held from reading the stored key to writing the new one, so that code using the same lock
    // cannot change the state in between. The mutex is recursive, so a nested lock on this thread
    // does not block.
    const std::lock_guard<std::recursive_mutex> lock (processor.getStateLock());
    // Drops the four characters of "Cab " and reads the digits up to the first other character:
    // "Cab 12" gives 1, then 1 * 10 + 2 = 12. A text that is empty or has no number there gives 0,
    // from which the next button goes to 1 and the previous button to the last cabinet.
    const auto digits = storedText (internalCabinetKey (cabinet)).substring (4);
    int n = 0;
    for (int k = 0; k < digits.length() && juce::CharacterFunctions::isDigit (digits[k]); ++k)
        n = n * 10 + (digits[k] - '0');
    const int size = catalogue().getNumBuiltInIRs();
    // Wraps at both ends. With 30 cabinets, next from 30 gives 31 and becomes 1, and previous from
    // 1 gives 0 and becomes 30. The new key is built from the number alone, so the catalogue has
    // to name its cabinets "Cab 1", "Cab 2" and so on without gaps.
    int m = n + step;
    if (step > 0 && m > size)
        m = 1;
    if (step < 0 && m < 1)
        m = size;
    writeMetadata (internalCabinetKey (cabinet), Vantor::Variant (vantorText ("Cab " + juce::String (m))));
    writeMetadata ("AmpLock", Vantor::Variant (false));
    repaint();
}

void CabViewComponent::nextInternalCabinet1()
{
    stepInternalCabinet (0, 1);
}

void CabViewComponent::previousInternalCabinet1()
{
    stepInternalCabinet (0, -1);
}

void CabViewComponent::nextInternalCabinet2()
{
    stepInternalCabinet (1, 1);
}

void CabViewComponent::previousInternalCabinet2()
{
    stepInternalCabinet (1, -1);
}

// Rebuilds the external combo from the folder of the stored file and selects that file. Id 1 is
// "Load..." and file k has id 1000 + k, which comboBoxChanged and stepImpulseResponse rely on. If
// no file is stored or it no longer exists, the combo offers just "Load..." and siblingFiles keeps
// its earlier content, so the arrows can still lead from a vanished file to its former neighbours.
void CabViewComponent::refreshImpulseResponseList (int cabinet)
{
    auto& slot = getSlot (cabinet);
    auto& combo = slot.externalCombo;
    combo.clear (juce::dontSendNotification);
    combo.addItem ("Load...", 1);
    combo.addSeparator();

    const auto path = storedText (impulseResponseKey (cabinet));
    const Vantor::File stored (vantorText (path));
    const bool exists = path.isNotEmpty() && stored.existsAsFile();
    if (exists)
    {
        slot.siblingFiles.clear();
        for (auto entries = stored.getParentDirectory().getDirectoryIterator(); entries.hasNext();)
        {
            const auto file = entries.next();
            if (file.existsAsFile() && file.getFileExtension (true).equalsIgnoreCase (".wav"))
                slot.siblingFiles.push_back (file);
        }
        const auto& order = Vantor::File::CaseInsensitiveTypeAndNameComparator::getInstance();
        // The sorting has to come before the items are added, because an id stands for a position
        // in this list. Reordering the list later would make the ids point to other files.
        std::sort (slot.siblingFiles.begin(), slot.siblingFiles.end(),
                   [&order] (const Vantor::File& a, const Vantor::File& b) { return order.compare (a, b) < 0; });
        for (size_t k = 0; k < slot.siblingFiles.size(); ++k)
        {
            combo.addItem (slot.siblingFiles[k].getFileName (false).toJuceString(), 1000 + (int)k);
            if (samePath (slot.siblingFiles[k], stored))
                combo.setSelectedId (1000 + (int)k, juce::dontSendNotification);
        }
    }
    // The mark needs a stored path whose file is gone; an empty path is a normal state and shows
    // no warning. The tooltip can be set in every case, since it is out of reach while the mark is
    // hidden.
    slot.missingFileMark.setTooltip (missingFileTooltip (path));
    slot.missingFileMark.setVisible (path.isNotEmpty() && !exists);
}

void CabViewComponent::comboBoxChanged (juce::ComboBox* box)
{
    for (int c = 0; c < 2; ++c)
    {
        auto& slot = getSlot (c);
        if (box == &slot.internalCombo)
        {
            // The choice itself is made by the menu item's action. This branch just rebuilds the
            // menus so that ticks and selection fit the new state. The rebuild changes the combos
            // without notification, so it does not lead back here.
            if (box->getSelectedId() >= 1)
            {
                showCabinetMenu();
                repaint();
            }
            return;
        }
        if (box != &slot.externalCombo)
            continue;
        const int id = box->getSelectedId();
        // No selection clears the stored path, 1 opens the file chooser, and ids from 1000 up are
        // positions in siblingFiles: 1002 is the third file. The size check covers ids that no
        // longer fit the list; other ids do nothing.
        if (id < 1)
            writeMetadata (impulseResponseKey (c), Vantor::Variant());
        else if (id == 1)
            launchFileChooser (c);
        else if (id >= 1000 && (size_t)(id - 1000) < slot.siblingFiles.size())
        {
            if (!writeMetadata (impulseResponseKey (c), Vantor::Variant (slot.siblingFiles[(size_t)(id - 1000)].getPath())))
                showInvalidFileAlert (c);
            repaint();
        }
        return;
    }
}

juce::File CabViewComponent::getInitialFolder (int cabinet) const
{
    // Tries the folder of this cabinet's own file first, then that of the other cabinet. If
    // neither has a file that still exists, the user's documents folder is used.
    for (const int c : {cabinet, 1 - cabinet})
    {
        const auto path = storedText (impulseResponseKey (c));
        const Vantor::File file (vantorText (path));
        if (path.isNotEmpty() && file.existsAsFile())
            return juce::File (file.getParentDirectory().getPath().toJuceString());
    }
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

void CabViewComponent::launchFileChooser (int cabinet)
{
    // Asynchronous: this build of the framework has no modal loops. Without a desktop dialog
    // helper the framework shows its own chooser.
    fileChooser = std::make_unique<juce::FileChooser> ("Select an Impulse Response file to load...",
                                                       getInitialFolder (cabinet), "*.wav", true);
    // The dialog returns its result later, when the view may already be gone; the safe pointer is
    // null then and the result is dropped. The chooser is kept in a member because it has to
    // outlive this call, and a new launch replaces the previous one.
    juce::Component::SafePointer<CabViewComponent> safe (this);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [safe, cabinet] (const juce::FileChooser& chooser)
                              {
                                  if (safe != nullptr)
                                      safe->impulseResponseChosen (cabinet, chooser.getResult());
                              });
}

void CabViewComponent::impulseResponseChosen (int cabinet, const juce::File& file)
{
    // A cancelled dialog delivers an empty file, which leaves the stored path as it is.
    if (file != juce::File())
    {
        const auto path = file.getFullPathName();
        if (writeMetadata (impulseResponseKey (cabinet), Vantor::Variant (vantorText (path))))
            getSlot (cabinet).externalCombo.setText (file.getFileNameWithoutExtension(), juce::dontSendNotification);
        else
            showInvalidFileAlert (cabinet);
    }
    // Also runs after a cancel or a refused file. The combo still stands on "Load..." at that
    // point, and the rebuild puts it back on the stored file, if there is one.
    refreshImpulseResponseList (cabinet);
}

void CabViewComponent::stepImpulseResponse (int cabinet, int step)
{
    // The arrows work just while the file stage is active. They also need the stored file to be in
    // siblingFiles, to know where to start, and at least two files to move between.
    if (!isExternal (cabinet))
        return;
    auto& slot = getSlot (cabinet);
    const Vantor::File stored (vantorText (storedText (impulseResponseKey (cabinet))));
    const auto& files = slot.siblingFiles;
    const auto found = std::find_if (files.begin(), files.end(), [&] (const Vantor::File& f) { return samePath (f, stored); });
    if (found == files.end() || files.size() < 2)
        return;
    const int count = (int)files.size();
    // Adding count keeps the left side of % from going negative, since a negative remainder would
    // be no valid index. With five files, previous from 0 gives (0 - 1 + 5) % 5 = 4, and next from
    // 4 gives 10 % 5 = 0.
    const int k = ((int)(found - files.begin()) + step + count) % count;
    // The path is stored first, and the combo follows just if it was accepted. It is moved without
    // notification, since comboBoxChanged would otherwise store the same path a second time.
    if (writeMetadata (impulseResponseKey (cabinet), Vantor::Variant (files[(size_t)k].getPath())))
        slot.externalCombo.setSelectedId (1000 + k, juce::dontSendNotification);
    else
        showInvalidFileAlert (cabinet);
}

void CabViewComponent::nextImpulseResponse1()
{
    stepImpulseResponse (0, 1);
}

void CabViewComponent::previousImpulseResponse1()
{
    stepImpulseResponse (0, -1);
}

void CabViewComponent::nextImpulseResponse2()
{
    stepImpulseResponse (1, 1);
}

void CabViewComponent::previousImpulseResponse2()
{
    stepImpulseResponse (1, -1);
}

// Reports a refused file. When the alert is closed, the cabinet's list is rebuilt, which takes the
// combo from the refused entry back to the path that is still stored. The view may be closed
// before the alert, hence the safe pointer in the callback.
void CabViewComponent::showInvalidFileAlert (int cabinet)
{
    auto* parent = getTopLevelComponent();
    auto* window = createChildAlertWindow (juce::MessageBoxIconType::WarningIcon, "Error", invalidFileMessage,
                                           parent != nullptr ? *parent : *this, nullptr);
    window->addButton ("OK", 1, juce::KeyPress(), juce::KeyPress());
    juce::Component::SafePointer<CabViewComponent> safe (this);
    runAlertModal (window,
                   juce::ModalCallbackFunction::create (
                       [safe, cabinet] (int)
                       {
                           if (safe != nullptr)
                               safe->refreshImpulseResponseList (cabinet);
                       }),
                   false);
}
