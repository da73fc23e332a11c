#include "tests/framework/testapp/TestEditor.h"

#include "tests/framework/testapp/TestApplication.h"

TestEditor::TestEditor (Vantor::juce_ext::AudioApplication& app) : AudioApplicationEditor (app, "")
{
    gainSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    gainSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    gainSlider.setRange (0.0, 10.0);
    gainSlider.setSize (80, 80);
    bypassButton.setClickingTogglesState (true);
    bypassButton.setSize (100, 30);
    title.setSize (300, 30);
    title.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (title);
    attachSliderToParameter (&gainSlider, TestApplication::gainIndex, -1);
    attachButtonToParameter (&bypassButton, TestApplication::bypassIndex, -1);
    setBaseSize (400, 200);
    setResizable (true, true);
    refreshControls();
}

TestEditor::~TestEditor() = default;

void TestEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff20242a));
}

void TestEditor::layoutControls()
{
    auto* helper = getResizeHelper();
    if (helper == nullptr)
        return;
    helper->placeComponent (&title, 200, 30);
    helper->setScaledFont (title, 20.0f);
    helper->placeFromCentre (&gainSlider, -60, 20);
    helper->placeFromCentre (&bypassButton, 80, 20);
}

void TestEditor::refreshControls()
{
    const auto& parameters = application.getParameters();
    const double value = parameters[TestApplication::gainIndex]->getValue() * 10.0;
    if (gainSlider.getValue() != value)
        gainSlider.setValue (value, juce::dontSendNotification);
    bypassButton.setToggleState (parameters[TestApplication::bypassIndex]->getValue() >= 0.5f,
                                 juce::dontSendNotification);
}
