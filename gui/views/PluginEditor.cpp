#include "gui/views/PluginEditor.h"

#include "framework/PluginProperties.h"
#include "framework/TapTempoDetector.h"
#include "framework/juce_ext/JuceStrings.h"
#include "gui/PluginResourceLoader.h"
#include "gui/RigloftLookAndFeel.h"
#include "gui/alerts/AlertWindows.h"
#include "gui/views/FooterSupport.h"
#include "processor/PluginProcessor.h"

using Vantor::String;
using Vantor::Variant;
using Vantor::juce_ext::toJuceString;

namespace
{
const char* const pageNames[] = {"Stomps", "AmpA", "CabA", "AmpB", "CabB", "EQ", "Mixer"};

juce::Image commons (const char* name)
{
    return PluginResourceLoader::getCommonsImage (name);
}

MidiLearnTarget targetOf (int id)
{
    MidiLearnTarget target;
    target.id = id;
    return target;
}

void styleCaption (juce::Label& label, juce::Justification justification)
{
    label.setFont (juce::Font (RigloftLookAndFeel::getRegularTypeface()).withHeight (12.0f));
    label.setJustificationType (justification);
    label.setMinimumHorizontalScale (0.5f);
}
} // namespace

CRVSonmoraAFAudioProcessorEditor::CRVSonmoraAFAudioProcessorEditor (CRVSonmoraAFAudioProcessor& p)
    : Vantor::juce_ext::AudioApplicationEditor (p, "Editor"),
      processor (p),
      previousButton (commons ("IconPrev.png"), 0.75f, "Previous Preset"),
      nextButton (commons ("IconNext.png"), 0.75f, "Next Preset"),
      resizeButton (commons ("IconResize.png"), 0.75f, "Resize"),
      routingLockButton (commons ("ButtonLock.png"), 0.75f, "Routing Lock"),
      footer (p, "Footer"),
      mixerFooter (p, "Footer"),
      ampAView (p, "Amp A View"),
      ampBView (p, "Amp B View"),
      pedalsView (p, "Pedals View"),
      cabAView (p, "CabinetView", 0),
      cabBView (p, "CabinetView", 1),
      equalizerView (p, "EQ View")
{
    processor.editorOpened();
    routingLockButton.setClickingTogglesState (true);
    versionLabel.setText ("v" + toJuceString (processor.getDescriptor()->getVersionString (false)) + " x86_64",
                          juce::dontSendNotification);

    // The footers stay above the pages.
    footer.setAlwaysOnTop (true);
    mixerFooter.setAlwaysOnTop (true);
    for (juce::Component* c : std::initializer_list<juce::Component*>{&footer, &mixerFooter, &ampAView, &ampBView,
                                                                     &pedalsView, &cabAView, &cabBView,
                                                                     &equalizerView, &resizeButton})
        addAndMakeVisible (c);

    // Routing items and the two click callbacks.
    routingBox.addItem ("Mono", 1);
    routingBox.addItem ("Mono/Stereo", 2);
    routingBox.addItem ("Stereo", 3);
    routingBox.setClickCallback ([this] { routingClicked(); });
    presetBox.setClickCallback ([this] { rebuildPresetMenu (false); });

    // The preset bar.
    addAndListen (&presetBox, -1);
    addAndListen (&nextButton, -1);
    addAndListen (&previousButton, -1);
    addAndListen (&manualButton, -1);
    addAndListen (&routingLockButton, -1);
    addAndListen (&routingBox, -1);
    addAndMakeVisible (presetsCaption);
    addAndMakeVisible (routingCaption);
    addAndMakeVisible (versionLabel);
    addChildComponent (tempoCaption);
    addChildComponent (tempoLabel);
    addChildComponent (tapButton);

    tooltipWindow.setOpaque (false);
    addChildComponent (tooltipWindow);
    resizer = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    addAndMakeVisible (*resizer);
    addChildComponent (missingArchivesNotice);

    // The tempo read-out.
    tempoLabel.setEditable (false, true, true);
    tempoLabel.setColour (juce::Label::outlineColourId, getLookAndFeel().findColour (juce::ComboBox::outlineColourId));
    tempoLabel.setColour (juce::Label::backgroundColourId,
                          getLookAndFeel().findColour (juce::ComboBox::backgroundColourId));
    tempoLabel.setJustificationType (juce::Justification::centred);

    tapButton.setButtonText ("TAP");
    manualButton.setButtonText ("?");
    styleCaption (presetsCaption, juce::Justification::centred);
    styleCaption (tempoCaption, juce::Justification::centred);
    styleCaption (routingCaption, juce::Justification::centred);
    styleCaption (versionLabel, juce::Justification::centredRight);

    // The page of the last editor.
    int page = pageAmpA;
    const Variant& activeView = processor.getSessionMetadata (String ("ActiveView"));
    if (activeView.isString())
        for (int i = 0; i < 7; ++i)
            if (activeView.getString() == String (pageNames[i]))
                page = i;
    showView (page);

    resizeButton.onClick = [this] { cycleScale(); };
    tempoLabel.onTextChange = [this] { tempoEdited(); };
    tapButton.onClick = [this] { tapped(); };
    mixerModeToggle.onClick = [this] { toggleMixerMode(); };
    addAndListen (&mixerModeToggle, -1);

    // Preset steps, the chosen preset and the tap learn globally only.
    presetLearnCallback = [this] (MidiLearnRequest& request)
    {
        const StateLock lock (processor.getStateLock());
        auto* bank = currentBank();
        auto* program = currentProgram();
        Variant data (Variant::Type::Object);
        Vantor::NamedVariant::set (data.getMembers(), String ("Bank"), Variant (bank != nullptr ? bank->getName() : String ("")));
        Vantor::NamedVariant::set (data.getMembers(), String ("Preset"),
                                   Variant (program != nullptr ? program->getName() : String ("")));
        request.data = data;
    };
    auto* listener = static_cast<MidiLearnListener*> (&processor);
    const auto& globalOnly = ConfigurableControl::getGlobalLearnOnlyItemStates();
    tapButton.setMidiLearnTarget (listener, targetOf (0x10004));
    nextButton.setMidiLearnTarget (listener, targetOf (0x10000));
    previousButton.setMidiLearnTarget (listener, targetOf (0x10001));
    presetBox.setMidiLearnTarget (listener, targetOf (0x10002), &presetLearnCallback);
    for (ConfigurableControl* control : std::initializer_list<ConfigurableControl*>{&tapButton, &nextButton,
                                                                                    &previousButton, &presetBox})
        control->setMenuItemStateSource (&globalOnly);

    rebuildPresetMenu (true);

    // Tooltips, and titles for screen readers.
    resizeButton.setTooltip ("Resize Graphic User Interface");
    previousButton.setTooltip ("Previous Preset");
    nextButton.setTooltip ("Next Preset");
    routingLockButton.setTooltip ("Lock Audio Routing on Preset change");
    manualButton.setTooltip ("User Manual");
    resizeButton.setTitle ("Resize Graphic User Interface");
    previousButton.setTitle ("Previous Preset");
    nextButton.setTitle ("Next Preset");
    routingLockButton.setTitle ("Lock Audio Routing on Preset change");
    manualButton.setTitle ("User Manual");
    tapButton.setTitle ("Tap Global Tempo");
    tempoLabel.setTitle ("Global Tempo BPM (double click to edit)");
    mixerModeToggle.setTitle ("Toggle Mixer Mode");
    presetsCaption.setAccessible (false);
    routingCaption.setAccessible (false);
    tempoCaption.setAccessible (false);

    // Only the standalone program has a tempo of its own.
    if (isStandaloneWithPlayHead())
    {
        tempoCaption.setVisible (true);
        tempoLabel.setVisible (true);
        tapButton.setVisible (true);
    }

    // The saved scale opens the window at its size. Design sizes first: the resize helper
    // remembers each child's size at its first placement.
    const std::pair<juce::Component*, juce::Point<int>> designSizes[] = {
        {&resizeButton, {36, 36}},   {&mixerModeToggle, {140, 28}}, {&presetsCaption, {348, 36}},
        {&presetBox, {348, 36}},     {&previousButton, {36, 36}},   {&nextButton, {36, 36}},
        {&tempoCaption, {348, 36}},  {&tempoLabel, {64, 36}},       {&tapButton, {44, 36}},
        {&routingCaption, {220, 36}}, {&routingBox, {220, 36}},     {&routingLockButton, {36, 36}},
        {&manualButton, {36, 36}},   {&versionLabel, {164, 20}}};
    for (const auto& [component, size] : designSizes)
        component->setSize (size.x, size.y);
    setBaseSize (1600, 900);
    constrainer.setSizeLimits (800, 450, 1600, 900);
    constrainer.setFixedAspectRatio (1600.0 / 900.0);
    setConstrainer (&constrainer);
    const Variant& factor = processor.getSessionMetadata (String ("GUIScalingFactor"));
    double s = 1.0;
    if (factor.getType() == Variant::Type::Double)
        s = factor.getDouble();
    else if (factor.isInt())
        s = factor.getInt();
    if (!(s >= 0.5 && s <= 1.0))
        s = juce::jlimit (0.5, 1.0, std::isfinite (s) ? s : 1.0);
    setSize ((int)(1600.0 * s), (int)(900.0 * s));

    startTimerHz (30);
}

CRVSonmoraAFAudioProcessorEditor::~CRVSonmoraAFAudioProcessorEditor()
{
    stopTimer();
    if (activeDialog != nullptr && activeDialog->isCurrentlyModal (false))
        activeDialog->exitModalState (0);
    activeDialog.reset();
    processor.editorClosed();
}

juce::Component* CRVSonmoraAFAudioProcessorEditor::getPageView (int index) noexcept
{
    switch (index)
    {
        case pagePedals: return &pedalsView;
        case pageAmpA: return &ampAView;
        case pageCabA: return &cabAView;
        case pageAmpB: return &ampBView;
        case pageCabB: return &cabBView;
        case pageEqualiser: return &equalizerView;
        default: return nullptr;
    }
}

void CRVSonmoraAFAudioProcessorEditor::showView (int index)
{
    currentPage = index;
    for (int i = 0; i < 6; ++i)
        getPageView (i)->setVisible (i == index);
    if (index >= 0 && index <= 6)
        processor.setSessionMetadata (String ("ActiveView"), Variant (pageNames[index]));
}

void CRVSonmoraAFAudioProcessorEditor::paint (juce::Graphics& g)
{
    const juce::Image background = commons ("Background.png");
    if (background.isValid())
        g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    else
        g.fillAll (RigloftLookAndFeel::getBackgroundColour());
}

void CRVSonmoraAFAudioProcessorEditor::layoutControls()
{
    auto* helper = getResizeHelper();
    if (helper == nullptr)
        return;
    for (juce::Component* c : std::initializer_list<juce::Component*>{&pedalsView, &ampAView, &cabAView, &ampBView,
                                                                     &cabBView, &equalizerView, &footer,
                                                                     &mixerFooter})
        helper->placeComponentStretched (c, 0, 0);

    const int w = 1600;
    const int b = w / 6 + 24;
    const int t = w / 6 * 4;
    const int r = w / 6 * 5 - 24;
    const auto place = [helper] (juce::Component& c, int, int, int x, int y) { helper->placeComponent (&c, x, y); };
    place (resizeButton, 36, 36, 36, 54);
    place (mixerModeToggle, 140, 28, w / 2, 125);
    place (presetsCaption, 348, 36, b, 20);
    place (presetBox, 348, 36, b, 54);
    place (previousButton, 36, 36, b - 198, 54);
    place (nextButton, 36, 36, b + 198, 54);
    place (tempoCaption, 348, 36, t + 20, 20);
    place (tempoLabel, 64, 36, t - 4, 54);
    place (tapButton, 44, 36, t + 54, 54);
    place (routingCaption, 220, 36, r, 20);
    place (routingBox, 220, 36, r, 54);
    place (routingLockButton, 36, 36, w - 160, 54);
    place (manualButton, 36, 36, w - 36, 54);
    place (versionLabel, 164, 20, w - 94, 20);

    if (resizer != nullptr)
    {
        resizer->setBounds (getWidth() - 16, getHeight() - 16, 16, 16);
        resizer->toFront (false);
    }
}

void CRVSonmoraAFAudioProcessorEditor::refreshControls()
{
    const juce::ScopedNoDenormals noDenormals;

    // Routing: the locked one, else the program's.
    const Variant& lockedRouting = processor.getSessionMetadata (String ("RoutingLocked"));
    const bool locked = !lockedRouting.isNull();
    routingBox.setEnabled (!locked);
    const Variant& routing = locked ? lockedRouting : processor.getProgramMetadata (String ("Routing"));
    // A choice whose notification is still on its way stays: its handler stores it.
    if (routing.isString() && !routingBox.isChangeNotificationPending())
        routingBox.setText (toJuceString (routing.getString()), juce::dontSendNotification);
    if (processor.getTotalNumOutputChannels() < 2 && routingBox.getSelectedId() != 1)
        routingBox.setSelectedId (1, juce::dontSendNotification);

    // The preset steps need a second program.
    const bool mixerMode = FooterSupport::parameterValue (processor, FooterSupport::mixerMode) >= 0.5f;
    auto* bank = currentBank();
    const bool severalPrograms = bank != nullptr && bank->getNumPrograms() > 1;
    previousButton.setEnabled (severalPrograms);
    nextButton.setEnabled (severalPrograms);

    routingLockButton.setToggleState (locked, juce::dontSendNotification);
    for (int i = 0; i < 6; ++i)
        static_cast<Vantor::juce_ext::AudioApplicationEditor*> (getPageView (i))->refresh (false);

    mixerModeToggle.setEnabled (!ampAView.isModelSelectorShowing() && !ampBView.isModelSelectorShowing());

    if (mixerMode)
    {
        mixerModeToggle.setToggleState (true, juce::dontSendNotification);
        mixerModeToggle.setButtonText ("Mixer Mode");
        mixerFooter.setVisible (true);
        footer.setVisible (false);
        mixerFooter.refresh (false);
    }
    else
    {
        if (currentPage == pageAmpB)
            showView (pageAmpA);
        else if (currentPage == pageCabB)
            showView (pageCabA);
        mixerModeToggle.setToggleState (false, juce::dontSendNotification);
        mixerModeToggle.setButtonText ("Normal Mode");
        mixerFooter.setVisible (false);
        footer.setVisible (true);
        footer.refresh (false);
    }

    // The next editor opens at this size.
    const double scale = getResizeHelper() != nullptr ? getResizeHelper()->getScale() : 1.0;
    const Variant& stored = processor.getSessionMetadata (String ("GUIScalingFactor"));
    if (!(stored.getType() == Variant::Type::Double && stored.getDouble() == scale))
        processor.setSessionMetadata (String ("GUIScalingFactor"), Variant (scale));

    if (isStandaloneWithPlayHead())
    {
        double tempo = 120.0;
        if (auto* playHead = processor.getPlayHead())
            if (const auto position = playHead->getPosition())
                if (const auto bpm = position->getBpm())
                    tempo = *bpm;
        // Writing the read-out would throw away an entry being typed; it shows the tempo after it.
        if (tempo != lastShownTempo && !tempoLabel.isBeingEdited())
        {
            tempoLabel.setText (juce::String (tempo, 1), juce::dontSendNotification);
            lastShownTempo = tempo;
        }
    }
}

bool CRVSonmoraAFAudioProcessorEditor::isStandaloneWithPlayHead()
{
    return processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone && processor.getPlayHead() != nullptr;
}

void CRVSonmoraAFAudioProcessorEditor::cycleScale()
{
    const double scale = getResizeHelper()->getScale();
    const double next = scale < 0.74 ? 0.75 : scale < 0.99 ? 1.0 : 0.5;
    setSize ((int)(1600.0 * next), (int)(900.0 * next));
}

void CRVSonmoraAFAudioProcessorEditor::tempoEdited()
{
    const juce::String text = tempoLabel.getText();
    if (String::isNumber (text.toRawUTF8(), (int)text.getNumBytesAsUTF8()))
    {
        const double bpm = juce::jlimit (2.0, 960.0, String::parseDouble (text.toRawUTF8()));
        processor.setProgramMetadataWithUndo (String ("Preset BPM"), Variant (bpm));
        // The read-out shows the tempo as taken (an entry beyond the limits is limited).
        tempoLabel.setText (juce::String (bpm, 1), juce::dontSendNotification);
        return;
    }
    processor.setProgramMetadataWithUndo (String ("Preset BPM"), Variant (120.0));
    tempoLabel.setText ("120.0", juce::dontSendNotification);
}

void CRVSonmoraAFAudioProcessorEditor::tapped()
{
    static Vantor::TapTempoDetector detector (3, 3000, 2.0, 960.0);
    if (detector.tap())
        processor.setProgramMetadataWithUndo (String ("Preset BPM"), Variant (detector.getTempo()));
}

void CRVSonmoraAFAudioProcessorEditor::routingClicked()
{
    const bool stereoOutputs = processor.getTotalNumOutputChannels() >= 2;
    routingBox.setItemEnabled (2, stereoOutputs);
    routingBox.setItemEnabled (3, stereoOutputs);
    if (processor.getTotalNumOutputChannels() == 1)
    {
        routingBox.setSelectedItemIndex (0, juce::dontSendNotification);
        return;
    }
    const Variant& routing = processor.getProgramMetadata (String ("Routing"));
    if (!routing.isString())
        return;
    const juce::String text = toJuceString (routing.getString());
    for (int i = 0; i < routingBox.getNumItems(); ++i)
        if (routingBox.getItemText (i) == text)
            routingBox.setSelectedItemIndex (i, juce::sendNotificationAsync);
}

void CRVSonmoraAFAudioProcessorEditor::applyRouting (const juce::String& routing)
{
    processor.setProgramMetadataWithUndo (String ("Routing"), Variant (String (routing)));
}

void CRVSonmoraAFAudioProcessorEditor::toggleMixerMode()
{
    auto* parameter = processor.getParameters()[FooterSupport::mixerMode];
    if (parameter == nullptr)
        return;
    const bool showsMixer = mixerModeToggle.getToggleState();
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (showsMixer ? 0.0f : 1.0f);
    parameter->endChangeGesture();
    if (showsMixer)
    {
        if (currentPage == pageAmpB)
            showView (pageAmpA);
        else if (currentPage == pageCabB)
            showView (pageCabA);
    }
    mixerModeToggle.setButtonText (showsMixer ? "Normal Mode" : "Mixer Mode");
}

juce::File CRVSonmoraAFAudioProcessorEditor::findUserManual()
{
    const Vantor::File documentsCopy = PluginProperties::getInstance().getUserManualFile();
    const Vantor::File installed (String ("${common_application_data}/CRV/Sonmora/Ansel Fenwright/Manual/")
                                  + documentsCopy.getFileName());
    if (installed.existsAsFile())
        return juce::File (toJuceString (installed.getPath()));
    return juce::File (toJuceString (documentsCopy.getPath()));
}

std::function<bool (const juce::File&)>& CRVSonmoraAFAudioProcessorEditor::documentOpener()
{
    static std::function<bool (const juce::File&)> opener = [] (const juce::File& file)
    { return file.startAsProcess(); };
    return opener;
}

void CRVSonmoraAFAudioProcessorEditor::openManual()
{
    if (!documentOpener() (findUserManual()))
        showError ("Manual not found, please reinstall the plug-in", nullptr);
}

void CRVSonmoraAFAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    const StateLock lock (processor.getStateLock());
    if (button == &previousButton)
        stepPreset (-1);
    else if (button == &nextButton)
        stepPreset (1);
    else if (button == &manualButton)
        openManual();
    else if (button == &routingLockButton)
    {
        if (routingLockButton.getToggleState())
            processor.setSessionMetadata (String ("RoutingLocked"), processor.getProgramMetadata (String ("Routing")));
        else
        {
            // Unlock first: while locked the processor refuses routing changes.
            const Variant remembered = processor.getSessionMetadata (String ("RoutingLocked"));
            processor.setSessionMetadata (String ("RoutingLocked"), Variant());
            processor.setProgramMetadataWithUndo (String ("Routing"), remembered);
        }
    }
}

void CRVSonmoraAFAudioProcessorEditor::comboBoxChanged (juce::ComboBox* box)
{
    const StateLock lock (processor.getStateLock());
    if (box == &routingBox)
    {
        if (routingBox.getSelectedId() != 0)
            applyRouting (routingBox.getText());
        return;
    }
    if (box != &presetBox)
        return;

    const int id = presetBox.getSelectedId();
    if (id >= commandNewPreset && id <= commandDeleteBank)
    {
        switch (id)
        {
            case commandNewPreset: showNewPresetDialog(); break;
            case commandRevert: revertPreset(); break;
            case commandRenamePreset: showRenamePresetDialog(); break;
            case commandSave: savePreset(); break;
            case commandDeletePreset: showDeletePresetDialog(); break;
            case commandCopy: copyPreset(); break;
            case commandPaste: pastePreset(); break;
            case commandNewBank: showNewBankDialog(); break;
            case commandRenameBank: showRenameBankDialog(); break;
            case commandDeleteBank: showDeleteBankDialog(); break;
            default: break;
        }
    }
    else if (id > 0 && id < saveIntoBankBase)
        loadPreset (id / 1000 - 1, id % 1000 - 1);
    rebuildPresetMenu (true);
}
