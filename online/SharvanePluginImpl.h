#pragma once

#include "online/SharvanePluginInterface.h"

namespace juce
{
class AudioProcessor;
}

/**
    The processor's plug-in interface: the product identity, the service address (with the
    override file in the user's documents folder) and the local files, which lie in the user's
    private data folder (mode 0700), shared by every instance of the same user.

    The configuration is made anew at every call, so the override file is read each time a client
    is built. Not for the audio thread.
*/
class SharvanePluginImpl : public SharvanePluginInterface
{
public:
    explicit SharvanePluginImpl (juce::AudioProcessor* processor);

    ServiceConfiguration makeServiceConfiguration() override;
    AccountProvider* getAccountProvider() override;

    /** The product's folder of private files. */
    static juce::String getPrivateProductFolder();

private:
    juce::AudioProcessor* processor;
};

/**
    The service's base address: the default service address, or the whole text of the override
    file when there is one. A text that is not a web address, or not an https address (plain http
    only to the loopback interface), gives the alternative service address.
*/
juce::String getServiceBaseUrl();
