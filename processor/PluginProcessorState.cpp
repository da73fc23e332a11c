// The processor's state: writing and restoring the state block, placing a restored program, and
// the upgrade of older programs (ProcessorState and ProgramUpgrade do the work).
#include "processor/PluginProcessor.h"

#include "processor/ProcessorParameters.h"
#include "processor/ProcessorState.h"
#include "processor/ProgramUpgrade.h"

using Vantor::Program;

void CRVSonmoraAFAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // Hosts ask from any thread; the lock keeps a restore or a program change from moving the
    // program while it is written. Values written meanwhile by automation are atomics.
    const std::lock_guard<std::recursive_mutex> lock (stateLock);
    auto* bank = getProgramBankAggregator().getCurrentBank();
    const Program* program = bank != nullptr ? bank->getCurrentProgram() : nullptr;
    if (program == nullptr)
        return;
    const std::vector<char> block = ProcessorState::write (*program);
    destination.append (block.data(), block.size());
}

void CRVSonmoraAFAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (!isStateRestoreEnabled())
        return;

    // A host may restore off the message thread while blocks run: the whole restore runs with
    // processing suspended and serialised with every other change of the collection.
    performStateChange (
        [&]
        {
            bool placed = false;
            {
                CollectionChange change (*this);
                placed = ProcessorState::restore (
                    getProgramBankAggregator(), data, sizeInBytes, ProcessorParameters::createDefaultProgram(),
                    getDescriptor(),
                    [this] (Program& program)
                    {
                        upgradeLegacyProgram (program);
                        ProcessorState::replaceRefusedMetadata (
                            program, [this] (const Vantor::String& key, const Vantor::Variant& value)
                            { return validateMetadata (key, value).success; });
                    },
                    [this] (Program& program)
                    {
                        loadProgram (program);
                        auto* bank = getProgramBankAggregator().getCurrentBank();
                        return bank != nullptr && bank->getCurrentProgram() != nullptr;
                    });
            }
            if (placed)
                applyCurrentProgram();
        });
}

void CRVSonmoraAFAudioProcessor::loadProgram (Program& program)
{
    const std::lock_guard<std::recursive_mutex> lock (stateLock);
    CollectionChange change (*this);
    ProcessorState::placeProgram (getProgramBankAggregator(), program);
}

Vantor::Result CRVSonmoraAFAudioProcessor::upgradeLegacyProgram (Program& program)
{
    return ProgramUpgrade::upgradeProgram (program, legacyCabinetNames, getDescriptor()->getVersionNumber());
}

void CRVSonmoraAFAudioProcessor::upgradeBank (Vantor::ProgramBank& bank)
{
    ProgramUpgrade::upgradeBank (bank, legacyCabinetNames, getDescriptor()->getVersionNumber());
}
