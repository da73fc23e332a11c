// The preset combo box's menu: loading programs, the preset steps, the question before leaving an
// unsaved program, copy, paste and revert.
#include "gui/views/PluginEditor.h"

#include "framework/juce_ext/JuceStrings.h"
#include "gui/alerts/AlertWindows.h"
#include "gui/views/FooterSupport.h"
#include "gui/views/CollectionEdit.h"
#include "processor/PluginProcessor.h"

using Vantor::String;
using Vantor::juce_ext::toJuceString;

namespace
{
// Programs per column of a bank's sub-menu.
constexpr int programsPerColumn = 20;

// Either parameter alone is enough, and exactly 0.5 already counts as on: 0.0 and 0.5 give true,
// 0.4 and 0.4 give false.
bool playsFile (const Vantor::Program& program, int first, int second)
{
    return program.getParameterValue (first) >= 0.5f || program.getParameterValue (second) >= 0.5f;
}
} // namespace

// The function-local static makes one clipboard for the whole process, so a preset copied in one
// editor can be pasted in another. It is created empty on the first call, and returning the
// reference lets copyPreset fill it.
std::unique_ptr<Vantor::Program>& CRVSonmoraAFAudioProcessorEditor::presetClipboard()
{
    static std::unique_ptr<Vantor::Program> clipboard;
    return clipboard;
}

Vantor::ProgramBank* CRVSonmoraAFAudioProcessorEditor::currentBank()
{
    return processor.getProgramBankAggregator().getCurrentBank();
}

// Null when there is no bank. A non-null result therefore also proves that currentBank() is
// non-null, which several callers rely on when they use the bank untested.
Vantor::Program* CRVSonmoraAFAudioProcessorEditor::currentProgram()
{
    auto* bank = currentBank();
    return bank != nullptr ? bank->getCurrentProgram() : nullptr;
}

// With textOnly the items stay as they are and just the displayed name changes; otherwise the
// whole menu is rebuilt from the banks. Neither path sends a change notification, so refreshing
// the box cannot be taken for the user choosing a program.
void CRVSonmoraAFAudioProcessorEditor::rebuildPresetMenu (bool textOnly)
{
    // A chosen item whose notification is on its way must reach comboBoxChanged, which rebuilds
    // the box after acting on it.
    if (presetBox.isChangeNotificationPending())
        return;
    const StateLock lock (processor.getStateLock());
    auto* program = currentProgram();
    if (textOnly)
    {
        presetBox.setText (program != nullptr ? toJuceString (program->getName()) : juce::String(),
                           juce::dontSendNotification);
        return;
    }

    auto& banks = processor.getProgramBankAggregator();
    auto* bank = currentBank();
    const int currentBankIndex = banks.getCurrentBankIndex();
    presetBox.clear (juce::dontSendNotification);
    auto& menu = *presetBox.getRootMenu();

    menu.addSectionHeader ("Load");
    for (int b = 0; b < banks.getNumBanks(); ++b)
    {
        auto* each = banks.getBank (b);
        juce::PopupMenu programs;
        for (int p = 0; p < each->getNumPrograms(); ++p)
        {
            juce::PopupMenu::Item item (toJuceString (each->getProgram (p)->getName()));
            // The ID has to match the one passed to setSelectedId at the end of this method, or
            // the box would not find the current program's item.
            item.itemID = loadItemId (b, p);
            item.isTicked = b == currentBankIndex && p == each->getCurrentProgramIndex();
            programs.addItem (item);
            // A break follows each full column, but not the last program, which would leave an
            // empty column: 40 programs get one break, after the 20th, while 41 get two.
            if ((p + 1) % programsPerColumn == 0 && p + 1 < each->getNumPrograms())
                programs.addColumnBreak();
        }
        menu.addSubMenu (toJuceString (each->getName()), programs, true, nullptr, b == currentBankIndex);
    }
    menu.addSeparator();

    const bool programWritable = program != nullptr && !program->isReadOnly();
    const bool modified = program != nullptr && program->isModified();
    const bool bankWritable = bank != nullptr && !bank->isReadOnly();
    menu.addSectionHeader ("Edit");
    juce::PopupMenu presetMenu;
    presetMenu.addItem (commandRenamePreset, "Rename", programWritable);
    presetMenu.addItem (commandRevert, "Revert", modified);
    presetMenu.addItem (commandSave, "Save", programWritable && modified);
    juce::PopupMenu saveInto;
    fillSaveIntoBankMenu (saveInto);
    presetMenu.addSubMenu ("Save into Bank", saveInto, true);
    // The bank needs no null test here, because programWritable is true only if a program was
    // found through it. The last program of a bank cannot be deleted from this menu.
    presetMenu.addItem (commandDeletePreset, "Delete", programWritable && bank->getNumPrograms() > 1);
    presetMenu.addSeparator();
    presetMenu.addItem (commandCopy, "Copy");
    presetMenu.addItem (commandPaste, "Paste", presetClipboard() != nullptr);
    menu.addSubMenu ("Current preset", presetMenu);

    juce::PopupMenu bankMenu;
    bankMenu.addItem (commandRenameBank, "Rename", bankWritable);
    // As with programs, the last remaining bank is kept.
    bankMenu.addItem (commandDeleteBank, "Delete", bankWritable && banks.getNumBanks() > 1);
    menu.addSubMenu ("Current bank", bankMenu);

    menu.addSeparator();
    menu.addSectionHeader ("Create");
    menu.addItem (commandNewPreset, "New Preset", bankWritable);
    menu.addItem (commandNewBank, "New Bank");

    // Each bank gets a block of 1000 IDs starting at 1001, so no ID is 0, which JUCE reserves for
    // no selection. Bank 2, program 5 gives 2 * 1000 + 5 + 1001 = 3006. A bank with more than 1000
    // programs would run into the next bank's block.
    if (bank != nullptr)
        presetBox.setSelectedId (currentBankIndex * 1000 + bank->getCurrentProgramIndex() + 1001,
                                 juce::dontSendNotification);
}

// Offers the other writable banks and a new one as targets. The items act through their own
// callbacks, which open a name dialog.
void CRVSonmoraAFAudioProcessorEditor::fillSaveIntoBankMenu (juce::PopupMenu& menu)
{
    const StateLock lock (processor.getStateLock());
    auto& banks = processor.getProgramBankAggregator();
    auto* bank = currentBank();
    const String currentName = bank != nullptr ? bank->getName() : String ("");
    // The actions run when an item is chosen, perhaps after the editor has been deleted; the safe
    // pointer is then null and the action does nothing.
    juce::Component::SafePointer<CRVSonmoraAFAudioProcessorEditor> self (this);
    for (int b = 0; b < banks.getNumBanks(); ++b)
    {
        auto* each = banks.getBank (b);
        // The current bank is recognised by name, so another bank of the same name is left out as
        // well.
        if (each->isReadOnly() || each->getName() == currentName)
            continue;
        juce::PopupMenu::Item item (toJuceString (each->getName()));
        // The offset is the bank's index in the aggregator, not its row in this menu. If bank 0 is
        // skipped, the first row still carries index 1, and the action passes that same index on.
        item.itemID = saveIntoBankBase + b;
        item.action = [self, b]
        {
            if (self != nullptr)
                self->showSetPresetNameDialog (b);
        };
        menu.addItem (item);
    }
    menu.addSeparator();
    juce::PopupMenu::Item newBank ("New Bank...");
    newBank.itemID = saveIntoNewBank;
    newBank.action = [self]
    {
        if (self != nullptr)
            self->showNewBankDialog();
    };
    menu.addItem (newBank);
}

// With nothing to lose, onYes runs before this method returns; otherwise the answer decides which
// callback runs. Callers must cope with both timings, and either callback may be empty.
void CRVSonmoraAFAudioProcessorEditor::confirmDiscardChanges (const Vantor::Program& program,
                                                             std::function<void()> onYes,
                                                             std::function<void()> onNo)
{
    // A modified program is asked about too: its changes would go without a word otherwise.
    if (!program.isTemporary() && !program.isModified())
    {
        if (onYes)
            onYes();
        return;
    }
    showTwoButtonAlert (juce::MessageBoxIconType::WarningIcon, "Warning",
                        "Current preset is not saved and will be discarded, do you wish to continue?", "Yes", "No",
                        *this,
                        juce::ModalCallbackFunction::create (
                            [onYes = std::move (onYes), onNo = std::move (onNo)] (int result)
                            {
                                // Only 1 means yes. Any other result, such as 0 from a dismissed
                                // box, counts as no, so nothing is discarded by accident.
                                if (result == 1 && onYes)
                                    onYes();
                                else if (result != 1 && onNo)
                                    onNo();
                            }),
                        nullptr, false);
}

// The target is checked before the user is asked, so a bad index never raises the question. The
// switch itself is in the yes callback.
void CRVSonmoraAFAudioProcessorEditor::loadPreset (int bankIndex, int programIndex)
{
    const StateLock lock (processor.getStateLock());
    auto* old = currentProgram();
    auto* targetBank = processor.getProgramBankAggregator().getBank (bankIndex);
    if (old == nullptr || targetBank == nullptr || targetBank->getProgram (programIndex) == nullptr)
        return;
    juce::Component::SafePointer<CRVSonmoraAFAudioProcessorEditor> self (this);
    confirmDiscardChanges (
        *old,
        [self, bankIndex, programIndex]
        {
            if (self == nullptr)
                return;
            auto* editor = self.getComponent();
            auto& app = editor->processor;
            // The outer lock may be gone by the time the user answers, so it is taken again. When
            // no question is asked, the outer one is still held on this thread, so the state lock
            // must be re-entrant.
            const StateLock lock (app.getStateLock());
            // Looked up again instead of capturing the old pointer, which could be stale after the
            // question has been open.
            auto* previous = editor->currentProgram();
            if (previous == nullptr)
                return;
            // These facts must be read before the reset and the selection below, since afterwards
            // the current program is a different one or no longer in the state the user left it.
            const bool temporary = previous->isTemporary();
            const bool modified = previous->isModified();
            const String oldBankName = previous->getBankName();
            const int oldIndex = editor->currentBank()->getCurrentProgramIndex();
            // Discarded edits are undone in the program being left, or they would still be there
            // on return. A temporary program is removed instead.
            if (!temporary)
                previous->resetToDefaults (true);
            app.setCurrentProgramBankIndex (bankIndex);
            app.selectProgram (programIndex, !temporary && !modified);
            // Removal comes after the selection has moved away. The home bank is looked up by
            // name, because the current bank may now be another one.
            if (temporary && oldIndex >= 0)
            {
                auto& banks = app.getProgramBankAggregator();
                if (auto* home = banks.getBank (banks.indexOfBank (oldBankName)))
                {
                    const CollectionEdit change (app);
                    home->removeProgram (oldIndex);
                }
            }
            editor->rebuildPresetMenu (true);
        },
        [self]
        {
            // The box may already show the chosen item's text, so after a no the name of the
            // program still in use is written back.
            if (self != nullptr)
                self->rebuildPresetMenu (true);
        });
}

// Moves to the neighbouring program in the current bank, with the same question and clean-up as
// loadPreset.
void CRVSonmoraAFAudioProcessorEditor::stepPreset (int delta)
{
    const StateLock lock (processor.getStateLock());
    auto* bank = currentBank();
    auto* old = currentProgram();
    if (bank == nullptr || old == nullptr)
        return;
    const int n = bank->getNumPrograms();
    const int c = bank->getCurrentProgramIndex();
    // Only the sign of delta counts, and zero steps forward. The ends wrap: with 5 programs, going
    // back from 0 gives 4, going on from 4 gives 0, and going on from 2 gives 3.
    const int target = delta < 0 ? (c == 0 ? n - 1 : c - 1) : (c == n - 1 ? 0 : c + 1);
    auto* targetProgram = bank->getProgram (target);
    if (targetProgram == nullptr)
        return;
    // Copies are needed because the callback can reset the old program before the comparison at
    // the end of this method.
    const Vantor::Program oldValues (*old);
    const Vantor::Program targetValues (*targetProgram);
    juce::Component::SafePointer<CRVSonmoraAFAudioProcessorEditor> self (this);
    confirmDiscardChanges (
        *old,
        [self, target]
        {
            if (self == nullptr)
                return;
            auto* editor = self.getComponent();
            const StateLock lock (editor->processor.getStateLock());
            auto* previous = editor->currentProgram();
            if (previous == nullptr)
                return;
            const bool temporary = previous->isTemporary();
            const int oldIndex = editor->currentBank()->getCurrentProgramIndex();
            if (!temporary)
                previous->resetToDefaults (true);
            editor->processor.selectProgram (target, false);
            if (temporary)
            {
                // Stepping never leaves the bank, so oldIndex can be used on the current bank
                // without the lookup by name that loadPreset needs.
                const CollectionEdit change (editor->processor);
                editor->currentBank()->removeProgram (oldIndex);
            }
            editor->rebuildPresetMenu (true);
        },
        {});
    repaintCabinetViewsFor (oldValues, targetValues);
}

// Repaints a cabinet view only if its on/off result differs between the programs. Going from
// cabAModel on to cabA2Model on leaves both results true, so cabAView is not repainted.
void CRVSonmoraAFAudioProcessorEditor::repaintCabinetViewsFor (const Vantor::Program& from, const Vantor::Program& to)
{
    using namespace FooterSupport;
    if (playsFile (from, cabAModel, cabA2Model) != playsFile (to, cabAModel, cabA2Model))
        cabAView.repaint();
    if (playsFile (from, cabBModel, cabB2Model) != playsFile (to, cabBModel, cabB2Model))
        cabBView.repaint();
}

void CRVSonmoraAFAudioProcessorEditor::copyPreset()
{
    const StateLock lock (processor.getStateLock());
    auto* program = currentProgram();
    if (program == nullptr)
        return;
    auto& clipboard = presetClipboard();
    // An existing clipboard program is overwritten in place; only the first copy has to construct
    // one.
    if (clipboard != nullptr)
        clipboard->assignValuesFrom (*program);
    else
        clipboard = std::make_unique<Vantor::Program> (*program);
}

void CRVSonmoraAFAudioProcessorEditor::pastePreset()
{
    const StateLock lock (processor.getStateLock());
    auto* program = currentProgram();
    auto& clipboard = presetClipboard();
    if (program == nullptr || clipboard == nullptr)
        return;
    program->assignValuesFrom (*clipboard);
    // The index stays the same; the program is selected again once its new values are in place, so
    // the order of these two calls matters.
    processor.selectProgram (currentBank()->getCurrentProgramIndex(), true);
}

void CRVSonmoraAFAudioProcessorEditor::revertPreset()
{
    const StateLock lock (processor.getStateLock());
    auto* program = currentProgram();
    if (program == nullptr)
        return;
    // The reset must come before the program is selected again, as in pastePreset.
    program->resetToDefaults (true);
    processor.selectProgram (currentBank()->getCurrentProgramIndex(), true);
}
