#include "online/SharvanePluginImpl.h"

#include "core/File.h"
#include "online/OnlineSettings.h"
#include "online/ServiceClient.h"

namespace
{
const char* const productSubFolder = "CRV/Sonmora/Ansel Fenwright";

juce::String specialFolder (int type)
{
    const Vantor::File folder = Vantor::File::getSpecialLocation (type);
    const char* path = folder.getPath().toUTF8();
    return path != nullptr ? juce::String::fromUTF8 (path) : juce::String();
}
} // namespace

SharvanePluginImpl::SharvanePluginImpl (juce::AudioProcessor* p)
    : processor (p)
{
}

juce::String SharvanePluginImpl::getPrivateProductFolder()
{
    const juce::String base = specialFolder (Vantor::File::commonDocumentsDirectory);
    return base.isEmpty() ? juce::String() : base + "/" + productSubFolder;
}

ServiceConfiguration SharvanePluginImpl::makeServiceConfiguration()
{
    const juce::String folder = getPrivateProductFolder();
    // Without a private folder there is nowhere safe to keep the files: the paths stay empty.
    const auto inFolder = [&folder] (const char* name) { return folder.isEmpty() ? juce::String() : folder + name; };
    return ::makeServiceConfiguration ("sonmora_ansel_fenwright", getServiceBaseUrl(), "CRV Sonmora - Ansel Fenwright",
                                       "2.0.0", "2.0.0", inFolder ("/.qx"), inFolder ("/.dbqx"),
                                       inFolder ("/img_cache"));
}

AccountProvider* SharvanePluginImpl::getAccountProvider()
{
    return &AccountProvider::getInstance();
}

juce::String getServiceBaseUrl()
{
    const OnlineSettings settings = OnlineSettings::get();
    juce::String address = juce::String::fromUTF8 (settings.defaultServiceUrl.c_str());

    const juce::String documents = specialFolder (Vantor::File::userDocumentsDirectory);
    if (documents.isEmpty())
        return address;
    const juce::File overrideFile (documents + "/" + productSubFolder + "/sharvane_service_url.txt");
    if (overrideFile.existsAsFile())
    {
        address = overrideFile.loadFileAsString();
        // A token is sent to this address: nothing but https, or http to this machine for tests.
        if (!juce::URL::isProbablyAWebsiteURL (address) || !ServiceClient::isPermittedAddress (juce::URL (address)))
            address = juce::String::fromUTF8 (settings.alternativeServiceUrl.c_str());
    }
    return address;
}
