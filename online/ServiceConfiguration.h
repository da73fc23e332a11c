#pragma once

#include <juce_core/juce_core.h>

/**
    Where the online service and the local files of the client are: the product identity, the 16
    endpoint addresses, the session file, the usage database and the image cache, and the request
    time-out. Plain values, copied freely; made by makeServiceConfiguration.
*/
struct ServiceConfiguration
{
    enum Endpoint
    {
        registerUser = 1,
        login,
        loginV2,
        presets,
        presetsMultiple,
        presetsFolders,
        presetsFoldersOneShot,
        actionsDownload,
        actionsLike,
        userActionsFollow,
        userInfo,
        userFollowers,
        userFollowees,
        rilthJobs,
        usageReports,
        searchUser,
        numEndpoints = searchUser
    };

    juce::String productType;
    juce::String endpoints[numEndpoints];
    juce::String productName;
    juce::String productVersion;
    juce::String presetApiVersion;
    juce::String systemInformation;
    juce::String sessionFile;
    juce::String reportDatabase;
    juce::String imageCacheFolder;
    int timeOutMs = 10000;

    const juce::String& getEndpoint (Endpoint e) const { return endpoints[e - 1]; }

    /** The path of each endpoint, 1..16. */
    static const char* getEndpointPath (int endpoint);
};

/** The configuration of the running process, with the endpoint addresses on the base address. */
ServiceConfiguration makeServiceConfiguration (const juce::String& productType,
                                               const juce::String& baseAddress,
                                               const juce::String& productName,
                                               const juce::String& productVersion,
                                               const juce::String& presetApiVersion,
                                               const juce::String& sessionFile,
                                               const juce::String& reportDatabase,
                                               const juce::String& imageCacheFolder);
