#pragma once

#include "core/File.h"
#include "framework/ApplicationDescriptor.h"

namespace Vantor
{
// The identity of an audio application: channel counts, the banks folder and the extension of
// single-program files, on top of ApplicationDescriptor.
// Written while the application is built, read from any thread afterwards.
class AudioApplicationDescriptor : public ApplicationDescriptor
{
public:
    explicit AudioApplicationDescriptor (bool twoDigitVersionParts = false);
    ~AudioApplicationDescriptor() override;

    virtual std::int32_t getNumInputChannels() const { return numInputChannels; }
    virtual std::int32_t getNumOutputChannels() const { return numOutputChannels; }
    virtual bool getExtraFlag() const { return extraFlag; }
    // The override while it exists as a folder, else "${documents}/<vendor>/<name>/Banks" of the first
    // descriptor asked in this process (computed once).
    virtual const File& getBanksFolder() const;
    virtual const String& getProgramFileExtension() const { return programFileExtension; }
    virtual void setNumInputChannels (std::int32_t count) { numInputChannels = count; }
    virtual void setNumOutputChannels (std::int32_t count) { numOutputChannels = count; }
    virtual void setExtraFlag (bool flag) { extraFlag = flag; }
    virtual void setBanksFolder (const File& folder) { banksFolderOverride = folder; }
    virtual void setProgramFileExtension (const String& extension) { programFileExtension = extension; }

private:
    std::int32_t numInputChannels = 2;
    std::int32_t numOutputChannels = 2;
    bool extraFlag = false;
    File banksFolderOverride;
    String programFileExtension{"json"};
};
} // namespace Vantor
