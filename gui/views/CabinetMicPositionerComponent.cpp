/*
 * Turns mouse moves over a square into four normalised parameter values that describe a
 * microphone. A press picks one of three modes, the drag writes that mode's values through the
 * binder and then tells the listeners, and the release clears the mode. The mouse code does not
 * move the picture: refreshControls reads the parameters back and places it when position or
 * distance has changed. An unbound local index reads as 0 and ignores writes.
 */
#include "gui/views/CabinetMicPositionerComponent.h"

#include "gui/PluginResourceLoader.h"
#include "gui/views/ViewParameters.h"
#include "processor/PluginProcessor.h"

#include <cmath>

CabinetMicPositionerComponent::PointerComponent::PointerComponent()
    : knob (PluginResourceLoader::getCommonsImage ("KnobMicrophone.png"), 45, false, {})
{
    setName ("PointerComponent");
    setSize (128, 128);
    knob.setSize (128, 128);
    knob.setInterceptsMouseClicks (false, false);
    setInterceptsMouseClicks (false, false);
    addAndMakeVisible (knob);
}

void CabinetMicPositionerComponent::PointerComponent::resized()
{
    knob.setSize (getWidth(), getHeight());
    knob.setCentrePosition (getWidth() / 2, getHeight() / 2);
}

CabinetMicPositionerComponent::CabinetMicPositionerComponent (CRVSonmoraAFAudioProcessor& p, const juce::String& name)
    : AudioApplicationEditor (p, name), processor (p)
{
    addAndMakeVisible (pointer);
    setBaseSize (400, 400);
}

CabinetMicPositionerComponent::~CabinetMicPositionerComponent() = default;

void CabinetMicPositionerComponent::bindParameter (int parameterIndex, int localIndex)
{
    binder.bind (parameterIndex, localIndex);
}

void CabinetMicPositionerComponent::addMicPositionListener (MicPositionListener* listener)
{
    // The set refuses a listener it already holds.
    listeners.add (listener);
}

void CabinetMicPositionerComponent::notifyPositionChanged()
{
    // Called after the parameter writes, so a listener that reads them back gets the new values.
    // refreshControls does not call it, so a change that arrives from elsewhere is not reported as
    // a move.
    for (int i = 0; i < listeners.size(); ++i)
        listeners.getReference (i)->micPositionChanged (this);
}

void CabinetMicPositionerComponent::clampToUnitCircle (float& x, float& y)
{
    // The circle has its centre at (0.5, 0.5), and a point outside is pulled back to the rim along
    // its own direction. The corner (1, 1) gives u = v = 1, r = 1.41 and an angle of 45 degrees,
    // and becomes about (0.854, 0.854).
    const float u = (x - 0.5f) * 2.0f;
    const float v = (y - 0.5f) * 2.0f;
    const float r = std::sqrt (u * u + v * v);
    if (r <= 1.0f)
        return;
    float a = std::atan2 (v, u);
    if (a < 0.0f)
        a += juce::MathConstants<float>::twoPi;
    x = (std::cos (a) + 1.0f) / 2.0f;
    y = (std::sin (a) + 1.0f) / 2.0f;
}

float CabinetMicPositionerComponent::toNormalised (float p)
{
    if (p > 360.0f)
        return 1.0f;
    if (p < 40.0f)
        return 0.0f;
    // The inverse of the mapping in placePointer: 200 gives 0.5, which goes back to 40 + 320 * 0.5
    // = 200.
    return (p - 40.0f) / 320.0f;
}

float CabinetMicPositionerComponent::localValue (int local) const
{
    const int index = binder.getApplicationIndex (local, -1);
    return index >= 0 ? ViewParameters::value (processor, index) : 0.0f;
}

void CabinetMicPositionerComponent::writeLocal (int local, float value)
{
    const int index = binder.getApplicationIndex (local, -1);
    if (index >= 0)
        ViewParameters::write (processor, index, value);
}

bool CabinetMicPositionerComponent::pointerContains (juce::Point<int> position) const
{
    // The pointer's rectangle on screen: its bounds after its scaling transform.
    const auto area = pointer.getBounds().toFloat().transformedBy (pointer.getTransform());
    const auto p = position.toFloat();
    return p.x >= area.getX() && p.x < area.getRight() && p.y >= area.getY() && p.y < area.getBottom();
}

void CabinetMicPositionerComponent::mouseDown (const juce::MouseEvent& e)
{
    if (!pointerContains (e.getPosition()))
        return;
    // Listeners are told before the mode is set, and mouseUp clears it before telling them, so
    // neither call can learn the kind of drag from isMoving().
    for (int i = 0; i < listeners.size(); ++i)
        listeners.getReference (i)->micDragStarted (this);
    const auto& mods = e.mods;
    if (mods.isLeftButtonDown() && !mods.isCtrlDown())
        moveMode = true;
    else if (mods.isRightButtonDown())
        rotationMode = true;
    else if (mods.isLeftButtonDown() && mods.isCtrlDown())
        distanceMode = true;
    startX = localValue (localX);
    startY = localValue (localY);
    // The drag adds the whole offset since the press to these values; adding it to the current
    // ones would count earlier movement again.
    startDistance = localValue (localDistance);
    startRotation = localValue (localRotation);
}

void CabinetMicPositionerComponent::mouseDrag (const juce::MouseEvent& e)
{
    auto* helper = getResizeHelper();
    const double s = helper != nullptr ? helper->getScale() : 1.0;
    // A vertical travel of 80 design pixels covers the full range. At scale 1, a distance of 0.25
    // dragged down by 40 becomes 0.25 + 40 / 80 = 0.75. The rotation has the opposite sign, so
    // dragging up raises it.
    const float range = (float)(80.0 * s);
    const float dy = (float)e.getDistanceFromDragStartY();
    if (distanceMode)
    {
        const float d = juce::jlimit (0.0f, 1.0f, startDistance + juce::jlimit (-range, range, dy) / range);
        writeLocal (localDistance, d);
        notifyPositionChanged();
    }
    else if (rotationMode)
    {
        const float r = juce::jlimit (0.0f, 1.0f, startRotation - juce::jlimit (-range, range, dy) / range);
        writeLocal (localRotation, r);
        notifyPositionChanged();
    }
    else if (moveMode)
    {
        // The position follows the mouse itself, so the scale is divided out first: at scale 2, a
        // mouse at 400 is 200 in design pixels and normalises to 0.5.
        const auto down = e.getMouseDownPosition();
        const float px = (float)((down.x + e.getDistanceFromDragStartX()) / s);
        const float py = (float)((down.y + e.getDistanceFromDragStartY()) / s);
        float x = toNormalised (px);
        float y = toNormalised (py);
        clampToUnitCircle (x, y);
        writeLocal (localX, x);
        writeLocal (localY, y);
        notifyPositionChanged();
    }
}

void CabinetMicPositionerComponent::mouseUp (const juce::MouseEvent&)
{
    distanceMode = moveMode = rotationMode = false;
    for (int i = 0; i < listeners.size(); ++i)
        listeners.getReference (i)->micDragEnded (this);
}

void CabinetMicPositionerComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (!pointerContains (e.getPosition()))
        return;
    writeLocal (localX, 0.5f);
    writeLocal (localY, 0.5f);
    writeLocal (localDistance, 0.0f);
    writeLocal (localRotation, 0.0f);
    notifyPositionChanged();
}

void CabinetMicPositionerComponent::placePointer (float x, float y)
{
    if (auto* helper = getResizeHelper())
        helper->placeComponent (&pointer, (int)(40.0f + 320.0f * x), (int)(40.0f + 320.0f * y));
}

void CabinetMicPositionerComponent::refreshControls()
{
    float x = localValue (localX);
    float y = localValue (localY);
    clampToUnitCircle (x, y);
    const float d = localValue (localDistance);
    // The last values start at -1, outside 0 to 1, so the first refresh draws. The scale works
    // about the origin and so shifts the picture, which is why it is placed again even if x and y
    // stand still.
    if (d != lastDistance)
    {
        pointer.setTransform (juce::AffineTransform::scale (0.5f + 0.25f * d));
        placePointer (x, y);
        lastDistance = d;
    }
    if (x != lastX || y != lastY)
    {
        placePointer (x, y);
        lastX = x;
        lastY = y;
    }
    pointer.knob.setValue (localValue (localRotation), juce::dontSendNotification);
}

void CabinetMicPositionerComponent::layoutControls()
{
    // An unbound position shows the centre; localValue would give (0, 0), which the clamp turns
    // into about (0.146, 0.146). The last drawn values are not consulted, as a new layout can need
    // a new place for the same x and y.
    float x = 0.5f, y = 0.5f;
    if (binder.getApplicationIndex (localX, -1) >= 0 && binder.getApplicationIndex (localY, -1) >= 0)
    {
        x = localValue (localX);
        y = localValue (localY);
    }
    clampToUnitCircle (x, y);
    placePointer (x, y);
}
