#include "tests/framework/testapp/TestApplication.h"

#include "tests/framework/testapp/TestEditor.h"

#include "core/JSON.h"

using Vantor::Program;
using Vantor::ProgramBank;
using Vantor::String;

Vantor::AudioApplicationDescriptor& TestApplication::getTestDescriptor()
{
    static Vantor::AudioApplicationDescriptor descriptor;
    static const bool configured = []
    {
        descriptor.setName ("Framework Test");
        descriptor.setVendor ("Vantor");
        descriptor.setVersionNumber (1);
        descriptor.setNumParameters (numParameters);
        return true;
    }();
    (void)configured;
    return descriptor;
}

Program TestApplication::makeTemplateProgram()
{
    Program program ("Default", numParameters, "Framework Test");
    program.defineParameter (gainIndex, "gain", 0.5f, Vantor::ParameterRange (0.0f, 1.0f), "Gain", false, 1);
    program.defineParameter (bypassIndex, "bypass", 0.0f, Vantor::ParameterRange (0.0f, 1.0f), "Bypass", false, 1);
    Vantor::ParameterDescription mode (0.0f, 1.0f, 0, String ("mode"), 0);
    mode.valueType = 3;
    mode.valueNames.add (String ("Clean"));
    mode.valueNames.add (String ("Crunch"));
    mode.valueNames.add (String ("Lead"));
    program.defineParameter (modeIndex, "mode", 0.0f, mode, "Mode", false, 2);
    program.defineParameter (tiltIndex, "tilt", 0.5f, Vantor::ParameterRange (0.0f, 1.0f), "Tilt", false, 2);
    program.defineMetadata ("Colour", Vantor::Variant ("Blue"));
    return program;
}

TestApplication::TestApplication()
    : AudioApplication (&getTestDescriptor(), BusesProperties()
                                                  .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                                  .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    const Program templateProgram = makeTemplateProgram();
    ProgramBank bank ("Factory", templateProgram, descriptor);
    const char* names[] = {"Clean", "Crunch", "Lead"};
    const float gains[] = {0.25f, 0.5f, 0.75f};
    for (int i = 0; i < 3; ++i)
    {
        Program program = Program::createUserCopy (names[i], templateProgram);
        program.setParameterValue (gainIndex, gains[i]);
        bank.addProgram (program, false);
    }
    bank.removeProgram (bank.indexOfProgram ("Default"));
    bank.setCurrentProgramIndex (0);
    {
        CollectionChange change (*this);
        getProgramBankAggregator().addBank (bank, true);
    }
    createHostParameters (templateProgram);
    // A global binding held in memory only: no bindings file is read or written.
    auto midi = std::make_unique<Vantor::MidiLearnHandler> (templateProgram, Vantor::File ("/nonexistent/bindings.rlmb"),
                                                            String ("MIDI Bindings"));
    const String bindings = String ("{ \"CC\" : [ { \"") + nextProgramController +
                            "\" : \"Preset - Next\", \"Min\" : 0, \"Max\" : 1 } ] }";
    midi->readBindings (Vantor::JSON::parse (bindings), false);
    setMidiLearnHandler (std::move (midi));
    applyCurrentProgram();
    storeSessionMetadata ("Session Key", Vantor::Variant (1));
}

TestApplication::~TestApplication()
{
    // The pump applies programs into parameterChanged: stopped before the members go.
    stopMessageThreadCalls();
}

bool TestApplication::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return (out == juce::AudioChannelSet::stereo() || out == juce::AudioChannelSet::mono()) &&
           layouts.getMainInputChannelSet().size() <= out.size();
}

void TestApplication::parameterChanged (int index, float value)
{
    if (index == gainIndex)
        gain.store (value);
    else if (index == bypassIndex)
        bypassed.store (value >= 0.5f);
}

void TestApplication::processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    applyMidiBindings (midi);
    if (bypassed.load())
        return;
    buffer.applyGain (gain.load());
}

juce::AudioProcessorEditor* TestApplication::createEditor()
{
    auto* editor = new TestEditor (*this);
    editor->startTimerHz (30);
    return editor;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TestApplication();
}
