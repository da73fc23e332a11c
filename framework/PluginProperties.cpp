#include "framework/PluginProperties.h"

#include "core/platform/SpecialFolders.h"

using Vantor::File;
using Vantor::String;

namespace
{
// The four characters of the product code, the first in the most significant byte.
constexpr std::int32_t productCode = ('C' << 24) | ('R' << 16) | ('A' << 8) | 'F';

const char* const productName = "CRV Sonmora - Ansel Fenwright";
const char* const productFolder = "/CRV/Sonmora/Ansel Fenwright";
} // namespace

PluginProperties::PluginProperties() : AudioApplicationDescriptor (false)
{
    setCode (productCode);
    setName (productName);
    setDescription (productName);
    setVendor ("Corvane");
    setVersion ("2.0.0");
    setProductId ("1");
    setCompatibleVersion ("2.0.0");
    setNumInputChannels (2);
    setNumOutputChannels (2);
    setExtraFlag (false);
    setNumParameters (287);
}

PluginProperties::~PluginProperties() = default;

const File& PluginProperties::getBanksFolder() const
{
    static const File folder (String ("${documents}") + productFolder + "/Banks");
    return folder;
}

const File& PluginProperties::getUserManualFile() const
{
    static const File file (String ("${documents}") + productFolder + "/Manual/" + productName + " - User Manual.pdf");
    return file;
}

const File& PluginProperties::getResourcesFolder() const
{
    static const File folder (String ("${common_application_data}") + productFolder + "/Resources");
    return folder;
}

std::vector<File> PluginProperties::getResourcesSearchFolders() const
{
    std::vector<File> folders;
    for (const auto& folder : Vantor::SpecialFolders::getCommonApplicationDataFolders())
        folders.emplace_back (String (folder.c_str()) + productFolder + "/Resources");
    return folders;
}

String PluginProperties::getResourceFileExtension() const
{
    return String ("rsc");
}

const File& PluginProperties::getGlobalMidiBindingsFile() const
{
    static const File file (String ("${documents}") + productFolder + "/GlobalMidiBindings." + "rlmb");
    return file;
}

String PluginProperties::getGlobalMidiBindingsExtension() const
{
    return String ("rlmb");
}
