#pragma once

#include "online/SharvanePluginInterface.h"

namespace OnlineTest
{
// A plug-in interface over a test server and a folder of the test's own.
class TestPlugin : public SharvanePluginInterface
{
public:
    TestPlugin (juce::String baseUrl, juce::String folder, AccountProvider& provider, juce::String version = "2.0.0")
        : baseUrl (std::move (baseUrl)), folder (std::move (folder)), provider (provider), version (std::move (version))
    {
    }

    ServiceConfiguration makeServiceConfiguration() override
    {
        return ::makeServiceConfiguration ("sonmora_ansel_fenwright", baseUrl, "CRV Sonmora - Ansel Fenwright", version,
                                           version, folder + "/.qx", folder + "/.dbqx", folder + "/img_cache");
    }

    AccountProvider* getAccountProvider() override { return &provider; }

private:
    juce::String baseUrl, folder;
    AccountProvider& provider;
    juce::String version;
};
} // namespace OnlineTest
