// The standalone program's application factory, called by JUCE's main of the plug-in's Standalone
// target (built with JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP).
#include "standalone/StandalonePluginWrapper.h"

juce::JUCEApplicationBase* juce_CreateApplication();

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new StandalonePluginWrapper();
}
