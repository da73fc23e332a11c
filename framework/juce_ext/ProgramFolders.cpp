#include "framework/juce_ext/AudioApplication.h"

namespace Vantor::juce_ext
{
void AudioApplication::loadProgramBanks (const File&, const String&, const String&, const Program& templateProgram)
{
    CollectionChange change (*this);
    banks.addBank (ProgramBank (defaultName, templateProgram, descriptor), true);
}

void AudioApplication::loadProgramFolders (const File& folder, const String& extension, const String& defaultBankName,
                                           const Program& templateProgram)
{
    loadProgramBanks (folder, extension, defaultBankName, templateProgram);
}

bool AudioApplication::exportProgramBanksAsFolders (const File&, const String&, const File&, const String&, const Program&)
{
    return true;
}
} // namespace Vantor::juce_ext
