// The microphone positioner: moving, turning and changing the distance by dragging the microphone
// over the cabinet picture, at any scale; the cabinet stage receives the stream of changes and ends
// on the last one.
#include "gui/views/CabinetMicPositionerComponent.h"
#include "tests/gui/views/PageTestSupport.h"

#include <cmath>

namespace
{
// Host parameter indices of one microphone: position across, position down, distance and rotation.
// The fixture binds each to the matching local parameter of the positioner.
enum
{
    micX = 237,
    micY = 238,
    micZ = 239,
    micW = 240
};

struct CountingListener : CabinetMicPositionerComponent::MicPositionListener
{
    void micPositionChanged (CabinetMicPositionerComponent*) override { ++changes; }
    void micDragStarted (CabinetMicPositionerComponent*) override { ++starts; }
    void micDragEnded (CabinetMicPositionerComponent*) override { ++ends; }
    int changes = 0, starts = 0, ends = 0;
};

// Every value the host hears of for one parameter.
struct HostValues : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float v) override { values.push_back (v); }
    void parameterGestureChanged (int, bool) override {}
    // Kept in order of arrival, so that a test can check the direction of the stream as well as
    // its last value.
    std::vector<float> values;
};

class MicPositioner : public PageTest::ProcessorSuite
{
protected:
    void SetUp() override
    {
        positioner = std::make_unique<CabinetMicPositionerComponent> (processor(), "CabinetMicPositionerView");
        positioner->bindParameter (micX, CabinetMicPositionerComponent::localX);
        positioner->bindParameter (micY, CabinetMicPositionerComponent::localY);
        positioner->bindParameter (micZ, CabinetMicPositionerComponent::localDistance);
        positioner->bindParameter (micW, CabinetMicPositionerComponent::localRotation);
        // Registered twice on purpose. If the second call added another entry, each change would
        // be counted double and the double-click test would see 2 where it expects 1.
        positioner->addMicPositionListener (&listener);
        positioner->addMicPositionListener (&listener); // the set keeps one
        reset (0.5f, 0.5f, 0.2f, 0.5f);
    }
    // Sets all four parameters and forces a refresh, so that the microphone is already drawn at
    // its new place when a drag asks for its centre.
    void reset (float x, float y, float z, float w)
    {
        set (micX, x);
        set (micY, y);
        set (micZ, z);
        set (micW, w);
        positioner->refresh (true);
    }
    void show (int size)
    {
        // The old window is released first. The assignment alone would build the new one while the
        // old one still held the same component.
        shown.reset();
        shown = std::make_unique<PageTest::Shown> (*positioner, size, size);
        positioner->refresh (false);
    }
    void TearDown() override
    {
        // The window refers to the positioner and so goes first. The listener is a member and
        // outlives both.
        shown.reset();
        positioner.reset();
    }
    // The picture is designed 400 pixels wide, so a size of 300 gives 0.75 and 600 gives 1.5.
    double scale() const { return positioner->getWidth() / 400.0; }
    juce::Point<float> pointerCentre() const { return positioner->getPointer().getBoundsInParent().getCentre().toFloat(); }

    // A drag from the microphone's centre to a design point, with these buttons and keys.
    void drag (juce::Point<float> from, juce::Point<float> toDesign, juce::ModifierKeys mods, int steps = 6)
    {
        // The start is already in component pixels, and only the target is in design pixels and
        // gets scaled. The last of the evenly spaced steps lands on the target.
        const auto to = toDesign * (float)scale();
        positioner->mouseDown (VantorTest::mouseEvent (*positioner, mods, from, from));
        for (int i = 1; i <= steps; ++i)
        {
            const auto at = from + (to - from) * ((float)i / (float)steps);
            positioner->mouseDrag (VantorTest::mouseEvent (*positioner, mods, {std::round (at.x), std::round (at.y)}, from));
        }
        positioner->mouseUp (VantorTest::mouseEvent (*positioner, mods, to, from));
    }
    // A vertical drag by dy design pixels from the microphone's centre.
    void dragBy (float dyDesign, juce::ModifierKeys mods)
    {
        const auto from = pointerCentre();
        // The centre is turned back into design pixels before the offset is added, because drag
        // scales its target again. At size 300 an offset of 40 becomes 30 real pixels.
        drag (from, from / (float)scale() + juce::Point<float> (0.0f, dyDesign), mods);
    }

    std::unique_ptr<CabinetMicPositionerComponent> positioner;
    std::unique_ptr<PageTest::Shown> shown;
    CountingListener listener;
};

const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
const auto ctrlLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
} // namespace

TEST_F (MicPositioner, DraggingBeyondTheCircleKeepsTheMicrophoneOnIt)
{
    for (const int size : {400, 300, 600})
    {
        show (size);
        // Values 0 to 1 span design pixels 40 to 360, a circle of radius 160 about 200. A drag to
        // 400 stops at 360, which is 1. On the diagonal both values end at (0.7071 + 1) / 2, about
        // 0.854. The last target lies inside, so it is taken as it is: (120 - 40) / 320 = 0.25.
        const std::tuple<juce::Point<float>, float, float> cases[] = {
            {{400, 200}, 1.0f, 0.5f},
            {{400, 400}, (std::cos (juce::MathConstants<float>::pi / 4) + 1) / 2,
             (std::cos (juce::MathConstants<float>::pi / 4) + 1) / 2},
            {{200, 120}, 0.5f, 0.25f}};
        for (auto [to, x, y] : cases)
        {
            reset (0.5f, 0.5f, 0.2f, 0.5f);
            drag (pointerCentre(), to, left);
            EXPECT_NEAR (value (micX), x, 2e-3) << size << " " << to.toString();
            EXPECT_NEAR (value (micY), y, 2e-3) << size << " " << to.toString();
            EXPECT_FLOAT_EQ (value (micZ), 0.2f);
            positioner->refresh (false);
            EXPECT_NEAR (pointerCentre().x, (40 + 320 * x) * scale(), 1.5);
        }
    }
}

TEST_F (MicPositioner, ADragOutsideTheMicrophoneChangesNothing)
{
    show (400);
    const int startsBefore = listener.starts;
    // The microphone is at the centre, so a press at 20, 20 misses it. The whole drag and the
    // double-click are then without effect, and no start is reported.
    drag ({20, 20}, {300, 300}, left);
    positioner->mouseDoubleClick (VantorTest::mouseEvent (*positioner, left, {20, 20}, {20, 20}, 2));
    EXPECT_EQ (value (micX), 0.5f);
    EXPECT_EQ (value (micY), 0.5f);
    EXPECT_EQ (value (micZ), 0.2f);
    EXPECT_EQ (listener.starts, startsBefore);
    EXPECT_EQ (listener.ends, 1); // the release is reported even so
}

TEST_F (MicPositioner, CtrlDragSetsTheDistanceAtAnyScaleAndTheMicrophoneGrows)
{
    for (const int size : {400, 300, 600})
    {
        show (size);
        reset (0.5f, 0.5f, 0.2f, 0.5f);
        EXPECT_NEAR (positioner->getPointer().getTransform().mat00, 0.55f, 1e-6);
        // Distance takes 80 design pixels for its full range, so 40 downwards add 0.5 to the 0.2
        // it started from.
        dragBy (40.0f, ctrlLeft);
        EXPECT_NEAR (value (micZ), 0.7f, 1e-5) << size;
        EXPECT_EQ (value (micX), 0.5f);
        positioner->refresh (false);
        // The drawn scale is 0.5 plus a quarter of the distance: 0.55 at 0.2 and 0.675 at 0.7. It
        // does not depend on the window size, and the microphone grows about its centre, so its
        // position stays.
        EXPECT_NEAR (positioner->getPointer().getTransform().mat00, 0.675f, 1e-5);
        EXPECT_NEAR (pointerCentre().x, 200 * scale(), 1.0);
    }
}

TEST_F (MicPositioner, RightDragUpTurnsTheMicrophone)
{
    show (400);
    // Rotation also takes 80 pixels for its range, and upwards increases it. From 0.5, 100 pixels
    // up would give 1.75 and is held at 1, while 20 pixels down give 0.25.
    dragBy (-100.0f, right);
    EXPECT_EQ (value (micW), 1.0f);
    reset (0.5f, 0.5f, 0.2f, 0.5f);
    dragBy (20.0f, right);
    EXPECT_NEAR (value (micW), 0.25f, 1e-5);
    positioner->refresh (false);
    EXPECT_EQ (positioner->getPointer().knob.getValue(), value (micW));
}

TEST_F (MicPositioner, DoubleClickPutsItBackOnceNotified)
{
    // All four values start away from the ones the double-click restores, so each of them has to
    // be written. The listener still hears of a single change.
    reset (0.7f, 0.4f, 0.6f, 0.3f);
    show (400);
    const int before = listener.changes;
    const auto at = pointerCentre();
    positioner->mouseDoubleClick (VantorTest::mouseEvent (*positioner, left, at, at, 2));
    EXPECT_EQ (value (micX), 0.5f);
    EXPECT_EQ (value (micY), 0.5f);
    EXPECT_EQ (value (micZ), 0.0f);
    EXPECT_EQ (value (micW), 0.0f);
    EXPECT_EQ (listener.changes, before + 1);
}

TEST_F (MicPositioner, PresetValuesOutsideTheCircleAreShownOnItButKept)
{
    // The corner 1, 1 lies about 0.707 from the middle, outside the radius of 0.5. It is drawn on
    // the circle at 40 + 320 * 0.854, about 313, but refresh must not write that back, or showing
    // a preset would alter it.
    reset (1.0f, 1.0f, 0.0f, 0.0f);
    show (400);
    const float onCircle = (std::cos (juce::MathConstants<float>::pi / 4) + 1) / 2;
    EXPECT_NEAR (pointerCentre().x, 40 + 320 * onCircle, 1.0);
    EXPECT_NEAR (pointerCentre().y, 40 + 320 * onCircle, 1.0);
    EXPECT_EQ (value (micX), 1.0f);
    EXPECT_EQ (value (micY), 1.0f);
}

// The cabinet stage hears every step of a drag, each as its own gesture, and ends on the last.
TEST_F (MicPositioner, TheCabinetStageReceivesTheStreamAndEndsOnTheLast)
{
    show (400);
    HostValues heard;
    parameter (micX).addListener (&heard);
    drag (pointerCentre(), {330, 200}, left, 12);
    // The listener is a local object, so it is removed before the first assertion that could leave
    // the test early.
    parameter (micX).removeListener (&heard);
    // Twelve steps to the right must reach the host as at least ten values that never go down. The
    // last one is (330 - 40) / 320, about 0.906.
    ASSERT_GE (heard.values.size(), 10u);
    EXPECT_TRUE (std::is_sorted (heard.values.begin(), heard.values.end()));
    const float last = heard.values.back();
    EXPECT_NEAR (last, (330.0f - 40.0f) / 320.0f, 2e-3);
    for (int block = 0; block < 30; ++block)
        processBlock();
    EXPECT_FLOAT_EQ (processor().cabSimulatorA.getParameterValue (CabSimulator::CabMicX), last);
    EXPECT_FLOAT_EQ (processor().cabSimulatorA.getParameterValue (CabSimulator::CabMicY), value (micY));
    // The position has to arrive in both internal cabinets of this pair, not only in the
    // simulator's own parameter.
    for (int s = 0; s < 2; ++s)
        EXPECT_FLOAT_EQ (processor().cabSimulatorA.getInternalCabinet (0, s).getParameterValue (Vantor::Lorvex4::X), last);
    // A gesture begun during the drag and not ended would still be pending in the undo handler
    // here.
    EXPECT_EQ (processor().getUndoRedoHandler().getNumPendingGestures(), 0);
}
