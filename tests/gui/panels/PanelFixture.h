/*
 * Gives the panel tests an application they can run without the product's processor. It builds a
 * template program, puts a copy into a bank, creates host parameters from the template and applies
 * the current program. Panels then write through those host parameters, a listener records the
 * values and gestures, and metadata changes are recorded by key; tests call clear() before a step
 * and read the records after it. The free helpers bind one model's parameter block, click a
 * button, hold a panel in a window and save its image.
 */
#pragma once

#include "framework/AudioApplicationDescriptor.h"
#include "framework/ParameterBinder.h"
#include "framework/juce_ext/AudioApplication.h"
#include "framework/juce_ext/JuceStrings.h"
#include "gui/PluginResourceLoader.h"
#include "tests/gui/GuiTestEnvironment.h"

#include <map>
#include <memory>
#include <vector>

namespace PanelTest
{
// An application with the product's 287 parameter slots (distinct defaults, so a reset shows), the
// amp-cabinet lock and internal-cabinet metadata, and a log of gestures and metadata changes.
class Application : public Vantor::juce_ext::AudioApplication
{
public:
    static constexpr int numParameters = 287;

    // Neighbouring slots differ, but the values repeat every 13: index 0 gives 0.15, index 12
    // gives 0.75 and index 13 gives 0.15 again. Do not compare two slots a multiple of 13 apart to
    // tell them from each other.
    static float defaultOf (int index) { return 0.15f + 0.05f * (float)(index % 13); }

    // One descriptor shared by all instances. It has to outlive them because they keep a pointer
    // to it, and setting the same name and count again on each call changes nothing.
    static Vantor::AudioApplicationDescriptor& fixtureDescriptor()
    {
        static Vantor::AudioApplicationDescriptor descriptor;
        descriptor.setName ("PanelFixture");
        descriptor.setNumParameters (numParameters);
        return descriptor;
    }

    static Vantor::Program makeTemplate()
    {
        Vantor::Program program ("Default", numParameters, "PanelFixture");
        for (int i = 0; i < numParameters; ++i)
        {
            // The literal is wrapped in a String first, because adding an int to a bare literal
            // would move the pointer instead of appending the number. Slot 28 gets the key "p28".
            const Vantor::String key = Vantor::String ("p") + i;
            program.defineParameter (i, key, defaultOf (i), Vantor::ParameterRange(), Vantor::String ("P ") + i);
        }
        // Both locks start off and all four cabinets start at "Cab 3", which tests rely on to
        // recognise an untouched cabinet.
        program.defineMetadata ("AmpCabinetALocked", Vantor::Variant (false));
        program.defineMetadata ("AmpCabinetBLocked", Vantor::Variant (false));
        for (const char* key : {"InternalCabinetA", "InternalCabinetA2", "InternalCabinetB", "InternalCabinetB2"})
            program.defineMetadata (key, Vantor::Variant ("Cab 3"));
        return program;
    }

    Application()
        : AudioApplication (&fixtureDescriptor(), BusesProperties()
                                                      .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                                      .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        const Vantor::Program templateProgram = makeTemplate();
        Vantor::ProgramBank bank ("Factory", templateProgram, descriptor);
        bank.addProgram (Vantor::Program::createUserCopy ("Tone", templateProgram), false);
        // Removed by looked-up position, and the current index is set only afterwards, since a
        // removal can shift the positions.
        bank.removeProgram (bank.indexOfProgram ("Default"));
        bank.setCurrentProgramIndex (0);
        {
            // Lives just for this block, so the change has ended before the host parameters are
            // created.
            CollectionChange change (*this);
            getProgramBankAggregator().addBank (bank, true);
        }
        createHostParameters (templateProgram);
        applyCurrentProgram();
        // Attached after the program is applied, so the start-up values are not logged; the
        // clear() that follows drops the metadata keys recorded during set-up.
        for (auto* parameter : getParameters())
            parameter->addListener (&log);
        clear();
    }

    // The parameters belong to the base class and outlive the log member, so the listener has to
    // be taken off before that member is destroyed.
    ~Application() override
    {
        for (auto* parameter : getParameters())
            parameter->removeListener (&log);
    }

    const Vantor::ApplicationDescriptor* getDescriptor() const override { return descriptor; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    void processAudio (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    // Keeps the key only, in order of arrival. Read the value through metadata().
    void metadataChanged (const Vantor::String& key, const Vantor::Variant&) override
    {
        metadataWrites.push_back (Vantor::juce_ext::toJuceString (key));
    }

    float value (int index) { return getParameters()[index]->getValue(); }
    // Notifies listeners, so the value lands in writes, but it begins no gesture.
    void set (int index, float v) { getParameters()[index]->setValueNotifyingHost (v); }
    // A value that is not a string, such as a lock's bool, reads as an empty string.
    juce::String metadata (const char* key)
    {
        const auto& v = getProgramMetadata (key);
        return v.isString() ? Vantor::juce_ext::toJuceString (v.getString()) : juce::String();
    }
    void setLock (bool slotA, bool locked)
    {
        setProgramMetadata (slotA ? "AmpCabinetALocked" : "AmpCabinetBLocked", Vantor::Variant (locked));
    }
    void clear()
    {
        gestures.clear();
        writes.clear();
        metadataWrites.clear();
    }
    int gesturesOn (int index) const
    {
        // Uses find because operator[] would insert an entry for a parameter that was never
        // touched, and cannot be called in a const method.
        const auto found = gestures.find (index);
        return found == gestures.end() ? 0 : found->second;
    }

    std::map<int, int> gestures;               // begun gestures per host parameter
    std::vector<std::pair<int, float>> writes; // every value the host heard, in order
    std::vector<juce::String> metadataWrites;

private:
    struct Log : juce::AudioProcessorParameter::Listener
    {
        explicit Log (Application& a) : app (a) {}
        void parameterValueChanged (int index, float v) override { app.writes.emplace_back (index, v); }
        // Counts beginnings only, so a complete begin and end pair is one gesture.
        void parameterGestureChanged (int index, bool starting) override
        {
            if (starting)
                ++app.gestures[index];
        }
        Application& app;
    };
    Log log{*this};
};

// The views' binder of model m (1 to 6) for chain A or B: local i to first + i.
inline Vantor::ParameterBinder binderFor (int model, bool chainA, int count)
{
    // Each chain B start is chain A's plus 87, as in 38 and 125. The model is counted from 1 and
    // must be 1 to 6, as it indexes these tables unchecked. For model 4 of chain A, local 15 lands
    // on 75 + 15 = 90.
    static const int firstA[] = {38, 48, 57, 75, 91, 102};
    static const int firstB[] = {125, 135, 144, 162, 178, 189};
    Vantor::ParameterBinder binder;
    for (int i = 0; i < count; ++i)
        binder.bind ((chainA ? firstA : firstB)[model - 1] + i, i);
    return binder;
}

inline int firstIndex (int model, bool chainA)
{
    // The same tables as in binderFor; a change to the parameter layout has to go into both.
    static const int firstA[] = {38, 48, 57, 75, 91, 102};
    static const int firstB[] = {125, 135, 144, 162, 178, 189};
    return (chainA ? firstA : firstB)[model - 1];
}

// A real click through the button's own click path (posted, then dispatched here); a disabled
// button ignores it.
inline void click (juce::Button& button)
{
    button.triggerClick();
    VantorTest::runPendingMessages();
}

// A window the panel shows in, so that it is showing and its refresh runs.
struct Shown
{
    // The window does not take ownership, and it resizes itself to fit the content. The content
    // must outlive this object, so declare it first.
    explicit Shown (juce::Component& content)
    {
        window.setContentNonOwned (&content, true);
        window.setVisible (true);
    }
    // Detaches the content before the window member is destroyed.
    ~Shown() { window.clearContentComponent(); }
    juce::DocumentWindow window{"panel", juce::Colours::black, 0, true};
};

// The panel over the editor's ground, at 1600 x 900, into screenshots/<name>.png.
inline juce::File screenshot (juce::Component& panel, const juce::String& name)
{
    // Takes the panel's current size, so size the panel before calling.
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    {
        juce::Graphics g (image);
        g.drawImage (PluginResourceLoader::getCommonsImage ("Background.png"), image.getBounds().toFloat(),
                     juce::RectanglePlacement::stretchToFit);
        panel.paintEntireComponent (g, true);
    }
    const auto folder = VantorTest::screenshotFolder();
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
    return file;
}
} // namespace PanelTest
