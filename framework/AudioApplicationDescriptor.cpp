#include "framework/AudioApplicationDescriptor.h"

namespace Vantor
{
AudioApplicationDescriptor::AudioApplicationDescriptor (bool twoDigitVersionParts)
    : ApplicationDescriptor (twoDigitVersionParts), banksFolderOverride (String (""))
{
}

AudioApplicationDescriptor::~AudioApplicationDescriptor() = default;

const File& AudioApplicationDescriptor::getBanksFolder() const
{
    static const File defaultFolder (String ("${documents}/") + getVendor() + "/" + getName() + "/Banks");

    if (banksFolderOverride.existsAsDirectory())
        return banksFolderOverride;
    return defaultFolder;
}
} // namespace Vantor
