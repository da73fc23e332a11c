#pragma once

// The product's state as a host holds it: the processor's own block inside the host's wrapped state,
// and states that name factory programs (read from the factory bank file the plug-in installs).

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace VantorTest
{
// The processor's own state inside a host's wrapped state: LV2 keeps it as JUCE base64 text in its
// preset, the VST3 host as the component's chunk inside an XML document (followed by the wrapper's
// private data).
inline juce::MemoryBlock unwrapState (bool lv2, const juce::MemoryBlock& wrapped)
{
    juce::MemoryBlock inner;
    if (lv2)
    {
        const juce::String text = wrapped.toString();
        const juce::String encoded =
            text.fromFirstOccurrenceOf ("StateString> \"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        inner.fromBase64Encoding (encoded);
        return inner;
    }
    const auto xml = juce::AudioProcessor::getXmlFromBinary (wrapped.getData(), (int)wrapped.getSize());
    if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr)
        return inner;
    inner.fromBase64Encoding (xml->getChildByName ("IComponent")->getAllSubText());
    const char* id = "JUCEPrivateData";
    const size_t idSize = std::strlen (id);
    const auto* bytes = static_cast<const char*> (inner.getData());
    if (inner.getSize() >= idSize + 16 && std::memcmp (bytes + inner.getSize() - idSize, id, idSize) == 0)
    {
        std::uint64_t privateSize = 0;
        std::memcpy (&privateSize, bytes + inner.getSize() - idSize - 8, 8);
        inner.setSize (inner.getSize() - idSize - 8 - (size_t)privateSize - 8);
    }
    return inner;
}

// A host's wrapped state (template) carrying inner as the processor's state.
inline juce::MemoryBlock wrapState (bool lv2, const juce::MemoryBlock& wrapped, const juce::MemoryBlock& inner)
{
    if (lv2)
    {
        const juce::String text = wrapped.toString();
        const juce::String marker = "StateString> \"";
        const juce::String before = text.upToFirstOccurrenceOf (marker, true, false);
        const juce::String after = text.fromFirstOccurrenceOf (marker, false, false).fromFirstOccurrenceOf ("\"", true, false);
        const juce::String changed = before + inner.toBase64Encoding() + after;
        return juce::MemoryBlock (changed.toRawUTF8(), changed.getNumBytesAsUTF8());
    }
    auto xml = juce::AudioProcessor::getXmlFromBinary (wrapped.getData(), (int)wrapped.getSize());
    juce::MemoryBlock result;
    if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr)
        return result;
    auto* component = xml->getChildByName ("IComponent");
    component->deleteAllTextElements();
    component->addTextElement (inner.toBase64Encoding());
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

// The processor's state block as JSON, and back (one line and the terminating zero).
inline juce::var parseState (const juce::MemoryBlock& inner)
{
    if (inner.getSize() < 2)
        return {};
    return juce::JSON::parse (juce::String::fromUTF8 ((const char*)inner.getData(), (int)inner.getSize() - 1));
}

inline juce::MemoryBlock stateBlockOf (const juce::var& document)
{
    const juce::String text = juce::JSON::toString (document, true);
    juce::MemoryBlock block (text.toRawUTF8(), text.getNumBytesAsUTF8());
    block.append ("", 1);
    return block;
}

// The names of a factory bank's programs, from the bank file the plug-in installs into the user's
// documents folder below HOME (empty before a plug-in instance was made).
inline juce::StringArray factoryProgramNames (const juce::String& bankName)
{
    juce::StringArray names;
    const char* home = std::getenv ("HOME");
    if (home == nullptr)
        return names;
    const auto files = juce::File (home).findChildFiles (juce::File::findFiles, true, bankName + ".bank");
    if (files.isEmpty())
        return names;
    const auto bank = juce::JSON::parse (files.getFirst());
    if (const auto* programs = bank["Programs"].getArray())
        for (const auto& program : *programs)
            names.add (program["Name"].toString());
    return names;
}

// A processor state naming program of bank, made from a state the processor wrote (template): its
// routing and the given parameter values replaced, so that restoring it selects that program.
inline juce::MemoryBlock programState (const juce::MemoryBlock& templateBlock, const juce::String& bank,
                                       const juce::String& program, const juce::String& routing,
                                       const std::map<juce::String, float>& values)
{
    juce::var document = parseState (templateBlock);
    auto* object = document.getDynamicObject();
    if (object == nullptr)
        return {};
    object->setProperty ("Name", program);
    if (auto* attributes = document["Attributes"].getDynamicObject())
        attributes->setProperty ("Bank", bank);
    if (auto* metadata = document["Metadata"].getDynamicObject())
        metadata->setProperty ("Routing", routing);
    if (auto* parameters = document["Parameters"].getArray())
        for (auto& entry : *parameters)
            if (auto* parameter = entry.getDynamicObject())
                for (const auto& [name, value] : values)
                    if (parameter->hasProperty (name))
                        parameter->setProperty (name, value);
    return stateBlockOf (document);
}

inline const char* const firstFactoryBank = "01 Fenwright Guitar Tones";

// Host states of the first count programs of the first factory bank, from the plug-in's current
// state: each with another routing ("Mono", "Mono/Stereo", "Stereo" in turn), output level and mixer
// mode. Made before other threads use the plug-in; empty when the bank file is not found.
inline std::vector<juce::MemoryBlock> factoryProgramStates (juce::AudioPluginInstance& plugin, bool lv2, int count)
{
    std::vector<juce::MemoryBlock> states;
    const auto names = factoryProgramNames (firstFactoryBank);
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    const auto current = unwrapState (lv2, hostState);
    const char* const routings[] = {"Mono", "Mono/Stereo", "Stereo"};
    for (int i = 0; i < count && i < names.size(); ++i)
        states.push_back (wrapState (lv2, hostState,
                                     programState (current, firstFactoryBank, names[i], routings[i % 3],
                                                   {{"Output Level", 0.4f + 0.05f * (float)i},
                                                    {"Mixer Mode", (float)(i % 2)},
                                                    {"Delay Status", (float)((i / 2) % 2)}})));
    return states;
}
} // namespace VantorTest
