#pragma once

#include "core/common/Set.h"
#include "framework/ParameterBinder.h"
#include "framework/juce_ext/AudioApplicationEditor.h"
#include "gui/controls/FilmStripKnob.h"

class CRVSonmoraAFAudioProcessor;

// The square over a cabinet picture (400 x 400 design pixels) in which the user places a
// microphone: a left drag moves it within the circle over the speaker, Ctrl + left drag changes its
// distance (drawn as its size), a right drag turns it (the frame of the microphone strip), a double
// click puts it back to the centre. The four values are program parameters bound by the owner to
// the local indices 0 x, 1 y, 2 distance, 3 rotation; every write is one change gesture, so a drag
// hands the engine a stream of changes that ends on the last position. Message thread only.
class CabinetMicPositionerComponent : public Vantor::juce_ext::AudioApplicationEditor
{
public:
    // No virtual destructor: listeners are never deleted through it.
    class MicPositionListener
    {
    public:
        virtual void micPositionChanged (CabinetMicPositionerComponent* positioner) = 0;
        virtual void micDragStarted (CabinetMicPositionerComponent* positioner) = 0;
        virtual void micDragEnded (CabinetMicPositionerComponent* positioner) = 0;
    };

    // The microphone image; passes clicks on to the positioner.
    class PointerComponent : public juce::Component
    {
    public:
        PointerComponent();
        void resized() override;

        FilmStripKnob knob;
    };

    enum Local
    {
        localX,
        localY,
        localDistance,
        localRotation
    };

    CabinetMicPositionerComponent (CRVSonmoraAFAudioProcessor& processor, const juce::String& name);
    ~CabinetMicPositionerComponent() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void refreshControls() override;
    void layoutControls() override;

    void bindParameter (int parameterIndex, int localIndex);
    void addMicPositionListener (MicPositionListener* listener);
    void notifyPositionChanged();
    static void clampToUnitCircle (float& x, float& y);

    // Design coordinates to the unit square (40..360 maps onto 0..1).
    static float toNormalised (float designCoordinate);
    PointerComponent& getPointer() noexcept { return pointer; }
    bool isMoving() const noexcept { return moveMode; }
    bool isTurning() const noexcept { return rotationMode; }
    bool isChangingDistance() const noexcept { return distanceMode; }

private:
    float localValue (int local) const;
    void writeLocal (int local, float value);
    bool pointerContains (juce::Point<int> position) const;
    void placePointer (float x, float y);

    CRVSonmoraAFAudioProcessor& processor;
    PointerComponent pointer;
    bool distanceMode = false;
    bool moveMode = false;
    bool rotationMode = false;
    float lastX = -1.0f, lastY = -1.0f, lastDistance = -1.0f;
    float startX = 0.0f, startY = 0.0f, startDistance = 0.0f, startRotation = 0.0f;
    Vantor::ParameterBinder binder;
    Vantor::Set<MicPositionListener*> listeners{4};
};
