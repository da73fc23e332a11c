#pragma once

#include "framework/ParameterBinder.h"
#include "framework/juce_ext/AudioApplicationEditor.h"
#include "gui/controls/FilmStripKnob.h"
#include "gui/controls/FilmStripToggleButton.h"
#include "gui/meters/KnobListeningValueLabel.h"

#include <initializer_list>
#include <vector>

/** The common part of the six amplifier front panels: a faceplate with film-strip knobs, switches
    and lamps bound to one model's parameters. A panel addresses its parameters by model-local index;
    its own copy of the view's binder turns that into the application index of chain A or B, so one
    panel class serves both chains. The host parameters are the only truth: every refresh rewrites
    all controls from them without notifications, and every click or drag writes them back.
    Designed on the editor's 1600 x 900 area; control positions are centres in that area.
    Message thread only. */
class BaseAmpComponent : public Vantor::juce_ext::AudioApplicationEditor
{
public:
    BaseAmpComponent (Vantor::juce_ext::AudioApplication& processor, const Vantor::ParameterBinder& binder,
                      const juce::String& componentName);
    ~BaseAmpComponent() override;

    void refreshControls() override = 0;

    /** Sets the knob, without a notification, from the normalised value of host parameter index
        (1 - value when inverted), clamped to [0, 1]. */
    void setKnobFromParameter (FilmStripKnob& knob, int applicationIndex, bool invert);

    /** The application parameter index of a model-local index. */
    int applicationIndexOf (int local) const;

protected:
    // A knob with its value label and where both sit.
    struct KnobPlace
    {
        FilmStripKnob* knob;
        KnobListeningValueLabel* label;
        int local;
        int x, y;
        int labelX, labelY;
    };
    // A switch or lamp, its scale and centre.
    struct ButtonPlace
    {
        juce::Component* button;
        float scale;
        int x, y;
    };

    static juce::Image archiveImage (int model, const char* name);

    juce::AudioProcessorParameter* hostParameter (int local) const;
    float valueOf (int local) const;
    bool isOn (int local) const { return valueOf (local) >= 0.5f; }
    // One change gesture writing value.
    void writeInGesture (int local, float value);
    // The power reset: every listed parameter to its host default, without a gesture.
    void resetToDefaults (const std::vector<int>& locals);

    // Construction steps shared by the panels.
    void makeLearnTarget (MidiConfigurableControl& control, int local);
    void attachKnobs (const std::vector<KnobPlace>& knobs);
    void bindValueLabels (const std::vector<KnobPlace>& knobs);
    void addValueLabels (const std::vector<KnobPlace>& knobs);

    // Refresh and layout steps shared by the panels.
    void refreshKnobs (const std::vector<KnobPlace>& knobs);
    void placeKnobs (const std::vector<KnobPlace>& knobs, float scale);
    void placeButtons (const std::vector<ButtonPlace>& buttons);
    static void setState (juce::Button& button, bool on) { button.setToggleState (on, juce::dontSendNotification); }
    // A choice among k: index min(trunc(k x v), k - 1).
    static int choiceIndex (float value, int choices);
    // Lights and disables the chosen group member(s), darkens and enables the rest.
    static void showChoice (const std::vector<std::vector<juce::Button*>>& group, int chosen);

    void paintFaceplate (juce::Graphics& g, const juce::Image& faceplate);

    Vantor::ParameterBinder binder;
    Vantor::juce_ext::AudioApplication* processor;
    juce::Image shadow;
};
