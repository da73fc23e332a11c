#include "online/ServiceConfiguration.h"

#include <juce_audio_processors/juce_audio_processors.h>

const char* ServiceConfiguration::getEndpointPath (int endpoint)
{
    static const char* const paths[numEndpoints] = {
        "/v1/register", "/v1/login", "/v1/login_v2", "/v1/presets", "/v1/presets/multiple",
        "/v1/presets/folders", "/v1/presets/folders_one_shot", "/v1/actions/download",
        "/v1/actions/like", "/v1/user_actions/follow", "/v1/user_info",
        "/v1/user_following/followers", "/v1/user_following/followees", "/v1/rilth_jobs",
        "/v1/usage_reports", "/v1/search_user"
    };
    return endpoint >= 1 && endpoint <= numEndpoints ? paths[endpoint - 1] : "";
}

ServiceConfiguration makeServiceConfiguration (const juce::String& productType,
                                               const juce::String& baseAddress,
                                               const juce::String& productName,
                                               const juce::String& productVersion,
                                               const juce::String& presetApiVersion,
                                               const juce::String& sessionFile,
                                               const juce::String& reportDatabase,
                                               const juce::String& imageCacheFolder)
{
    ServiceConfiguration c;
    c.productType = productType;
    for (int e = 1; e <= ServiceConfiguration::numEndpoints; ++e)
        c.endpoints[e - 1] = baseAddress + ServiceConfiguration::getEndpointPath (e);
    c.productName = productName;
    c.productVersion = productVersion;
    c.presetApiVersion = presetApiVersion;
    c.systemInformation = juce::AudioProcessor::getWrapperTypeDescription (juce::PluginHostType::getPluginLoadedAs())
                          + juce::String ("||") + juce::SystemStats::getOperatingSystemName()
                          + juce::String ("||") + juce::PluginHostType().getHostDescription();
    c.sessionFile = sessionFile;
    c.reportDatabase = reportDatabase;
    c.imageCacheFolder = imageCacheFolder;
    c.timeOutMs = 10000;
    return c;
}
