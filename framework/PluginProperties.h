#pragma once

#include "core/common/Singleton.h"
#include "framework/AudioApplicationDescriptor.h"

#include <vector>

// The product's descriptor: one process-wide instance that also knows the product's folders.
// Documents hold the banks, the manual and the global MIDI bindings; the application-data folder
// holds the resource archives. Each folder is built once on first use.
// Built once (thread-safe), read from any thread afterwards.
class PluginProperties : public Vantor::AudioApplicationDescriptor, public Vantor::Singleton<PluginProperties>
{
public:
    ~PluginProperties() override;

    // "${documents}/CRV/Sonmora/Ansel Fenwright/Banks"; the override is not consulted.
    const Vantor::File& getBanksFolder() const override;
    const Vantor::File& getUserManualFile() const;
    const Vantor::File& getResourcesFolder() const;
    // Every place the resources folder is looked for, in order (the first that exists is the one).
    std::vector<Vantor::File> getResourcesSearchFolders() const;
    Vantor::String getResourceFileExtension() const;
    const Vantor::File& getGlobalMidiBindingsFile() const;
    Vantor::String getGlobalMidiBindingsExtension() const;

private:
    friend class Vantor::Singleton<PluginProperties>;
    PluginProperties();
};
