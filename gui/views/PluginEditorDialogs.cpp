// The preset and bank dialogs and the commands that write bank files. Every change to a preset is
// a read-modify-write of the bank file as it is on disk (other instances may have stored programs
// in it), and every file is replaced atomically: a failed save leaves the old file whole and the
// bank in memory unchanged.
#include "gui/views/PluginEditor.h"

#include "framework/PluginProperties.h"
#include "framework/juce_ext/JuceStrings.h"
#include "gui/alerts/AlertWindows.h"
#include "gui/views/BankFileNames.h"
#include "gui/views/CollectionEdit.h"
#include "processor/PluginProcessor.h"

using Vantor::Program;
using Vantor::ProgramBank;
using Vantor::String;
using Vantor::juce_ext::toJuceString;

namespace
{
juce::String quoted (const String& name)
{
    return "'" + toJuceString (name) + "'";
}

// Runs a function on the message thread later, while the editor lives, under the state lock.
void later (CRVSonmoraAFAudioProcessorEditor* editor, std::function<void (CRVSonmoraAFAudioProcessorEditor&)> fn)
{
    // The safe pointer turns null when the editor is destroyed, so a call still queued at that
    // moment does nothing. Handlers that captured the editor's this pointer rely on that check
    // too, because they run only inside fn.
    juce::Component::SafePointer<CRVSonmoraAFAudioProcessorEditor> self (editor);
    juce::MessageManager::callAsync (
        [self, fn = std::move (fn)]
        {
            if (self == nullptr)
                return;
            // Taken when the queued call runs, not when it is queued. The mutex is recursive, so
            // the commands called from fn can lock it again on the same thread.
            const std::lock_guard<std::recursive_mutex> lock (self->getProcessor().getStateLock());
            fn (*self);
        });
}
} // namespace

Vantor::File CRVSonmoraAFAudioProcessorEditor::bankFileOf (const String& bankName) const
{
    // Reading, writing, renaming and deleting all get their path here, so a bank name leads to the
    // same file in each command.
    return BankFileNames::bankFile (PluginProperties::getInstance().getBanksFolder(), bankName);
}

void CRVSonmoraAFAudioProcessorEditor::upgradeBank (ProgramBank& bank)
{
    processor.upgradeBank (bank);
}

juce::String CRVSonmoraAFAudioProcessorEditor::savingPresetError() const
{
    return "Error while saving the preset.\nPlease check your user permissions for the bank folder:\n\n"
           + toJuceString (PluginProperties::getInstance().getBanksFolder().getPath());
}

namespace
{
juce::String bankFolderError (const char* what)
{
    return juce::String ("Error while ") + what + ".\nPlease check your user permissions for the bank folder:\n\n"
           + toJuceString (PluginProperties::getInstance().getBanksFolder().getPath());
}
} // namespace

Vantor::Result CRVSonmoraAFAudioProcessorEditor::writeBankFile (const ProgramBank& bank, const Vantor::File& file)
{
    // The folder is created first so that a save also works when it does not exist yet. If that
    // fails, its result is returned and no write is tried.
    const Vantor::Result folder = file.getParentDirectory().createDirectory();
    if (!folder.success)
        return folder;
    return bank.writeToFile (file);
}

CRVSonmoraAFAudioProcessorEditor::FileBank CRVSonmoraAFAudioProcessorEditor::readFileBank (int bankIndex)
{
    // Callers already hold this lock; the recursive mutex lets the function take it again and keep
    // the bank pointer valid while it is copied.
    const StateLock lock (processor.getStateLock());
    FileBank result;
    auto* bank = processor.getProgramBankAggregator().getBank (bankIndex);
    if (bank == nullptr)
    {
        result.result = Vantor::Result (false, String ("No such bank"), 1);
        return result;
    }
    const Vantor::File file = bankFileOf (bank->getName());
    // All work happens on this copy, so a failed read or write leaves the loaded bank as it was.
    auto onDisk = std::make_unique<ProgramBank> (*bank);
    if (!file.existsAsFile())
    {
        // Removed behind this instance's back: written anew from memory, with what was saved only:
        // unsaved changes and programs that no file held stay out of it.
        for (int i = bank->getNumPrograms(); --i >= 0;)
        {
            // The loop runs from the last program to the first so that index i means the same
            // program in both banks. With three programs and a temporary one at 1, removing 1 from
            // the copy shifts only what was at 2, which has already been handled.
            const auto* inMemory = bank->getProgram (i);
            if (inMemory->isTemporary())
                onDisk->removeProgram (i);
            else if (inMemory->isModified())
                onDisk->getProgram (i)->resetToDefaults (false);
        }
        upgradeBank (*onDisk);
        // The file is recreated here, before the calling command makes its own change. It
        // therefore exists again even if that command then stops, for example at a name clash.
        result.result = writeBankFile (*onDisk, file);
        if (!result.result.success)
            return result;
    }
    else
    {
        // A file that cannot be read is left as it is: writing over it would lose what it holds.
        result.result = onDisk->readFromFile (file, processor.getMissingEntryListener());
        // On failure the bank pointer stays null and the result carries the error. Callers skip
        // their change when the pointer is null and report through the result.
        if (!result.result.success)
            return result;
    }
    // The selection that the copy or the file brought along is dropped, so what gets written back
    // does not depend on which program was being edited.
    onDisk->setCurrentProgramIndex (0);
    upgradeBank (*onDisk);
    // The bank is handed over only at this point, so a non-null bank means that the read, and the
    // rewrite if there was one, succeeded.
    result.bank = std::move (onDisk);
    return result;
}

//==============================================================================
void CRVSonmoraAFAudioProcessorEditor::openDialog (const juce::String& title, const juce::String& message,
                                                   const juce::String& fieldName, const juce::String& initialText,
                                                   const juce::String& firstButton, const juce::String& secondButton,
                                                   DialogHandler handler)
{
    // Ends the modal state of a dialog that is still open before its window is destroyed two
    // statements below.
    closeDialog();
    auto* window = createChildAlertWindow (juce::MessageBoxIconType::QuestionIcon, title, message, *this, nullptr);
    // The editor owns the window. The reset also deletes the previous dialog, which closeDialog
    // only hides, so at most one of these windows exists at a time.
    activeDialog.reset (window);
    if (fieldName.isNotEmpty())
        window->addTextEditor (fieldName, initialText, {}, false);
    // The first button answers 1 and is the only answer that runs the handler. The second answers
    // 0, the same value closeDialog uses, so closing from code counts as a cancel.
    window->addButton (firstButton, 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton (secondButton, 0, juce::KeyPress (juce::KeyPress::escapeKey));
    // The modal callback can arrive after the window has been replaced or destroyed together with
    // the editor. The weak pointer detects both, and it is tested before the captured this pointer
    // is used.
    juce::Component::SafePointer<juce::AlertWindow> weakWindow (window);
    runAlertModal (window,
                   juce::ModalCallbackFunction::create (
                       [this, weakWindow, fieldName, handler = std::move (handler)] (int result)
                       {
                           if (weakWindow == nullptr || result != 1)
                               return;
                           // The text is copied now, because the window may be gone by the time
                           // the handler runs. Dialogs without a field pass an empty string.
                           const juce::String text =
                               fieldName.isNotEmpty() ? weakWindow->getTextEditorContents (fieldName) : juce::String();
                           // After the modal state has ended and the window has left the editor.
                           later (this, [handler, text] (CRVSonmoraAFAudioProcessorEditor&) { handler (text); });
                       }),
                   true);
}

void CRVSonmoraAFAudioProcessorEditor::closeDialog()
{
    // Hides the dialog without deleting it: this can be called while the window's own callbacks
    // are still pending. The object lives until the next openDialog or the end of the editor.
    if (activeDialog == nullptr)
        return;
    // The argument false means that a dialog counts as modal even when another modal window lies
    // on top of it, so it is ended in that case as well.
    if (activeDialog->isCurrentlyModal (false))
        activeDialog->exitModalState (0);
    activeDialog->setVisible (false);
}

void CRVSonmoraAFAudioProcessorEditor::showError (const juce::String& message, std::function<void()> afterwards)
{
    // This window is not stored in activeDialog, so closeDialog does not affect it and an open
    // question dialog is not replaced by the error.
    auto* window = createChildAlertWindow (juce::MessageBoxIconType::WarningIcon, "Error", message, *this, nullptr);
    // Return and escape both press OK, and the callback ignores the result, so the follow-up runs
    // however the message is dismissed.
    window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    runAlertModal (window,
                   juce::ModalCallbackFunction::create (
                       [this, afterwards = std::move (afterwards)] (int)
                       {
                           // Usually reopens the dialog that led to the error. It is deferred so
                           // that the new dialog does not open from inside the callback of the
                           // closing one; an empty function means there is nothing to return to.
                           if (afterwards)
                               later (this, [afterwards] (CRVSonmoraAFAudioProcessorEditor&) { afterwards(); });
                       }),
                   false);
}

void CRVSonmoraAFAudioProcessorEditor::afterPresetCommand()
{
    closeDialog();
    rebuildPresetMenu (true);
}

void CRVSonmoraAFAudioProcessorEditor::showPresetStoredElsewhereError (const String& name)
{
    showError ("A preset named " + quoted (name)
                   + " has already been stored by another instance, please choose another name.",
               nullptr);
}

void CRVSonmoraAFAudioProcessorEditor::confirmOverwritePreset (const String& name, int bankIndex, bool current,
                                                              std::function<void()> onYes, std::function<void()> onNo)
{
    const StateLock lock (processor.getStateLock());
    auto* bank = processor.getProgramBankAggregator().getBank (bankIndex);
    // Only the bank in memory is checked here. A name that just the file on disk holds is found
    // later by the command itself, which then refuses instead of asking.
    if (bank == nullptr || !bank->containsProgram (name))
    {
        // Without a clash onYes runs at once, inside this call and under the lock; after a
        // question it runs later from the message queue. Callers must not depend on either timing.
        // A missing bank also ends up here, and the commands look the bank up again themselves.
        onYes();
        return;
    }
    showTwoButtonAlert (juce::MessageBoxIconType::WarningIcon, "Warning",
                        "A Preset named " + quoted (name) + " already exists in the "
                            + (current ? "current" : "selected") + " bank, do you wish to overwrite it?",
                        "Yes", "No", *this,
                        juce::ModalCallbackFunction::create (
                            [this, onYes = std::move (onYes), onNo = std::move (onNo)] (int result)
                            {
                                // Any answer other than 1 counts as No. Either function may be
                                // empty, in which case nothing follows.
                                auto chosen = result == 1 ? onYes : onNo;
                                if (chosen)
                                    later (this, [chosen] (CRVSonmoraAFAudioProcessorEditor&) { chosen(); });
                            }),
                        nullptr, false);
}

//==============================================================================
void CRVSonmoraAFAudioProcessorEditor::showNewPresetDialog()
{
    // The lock covers only the opening of the dialog. The handler runs later and gets the lock
    // again through later().
    const StateLock lock (processor.getStateLock());
    openDialog ("Create preset", "Enter the new preset name:", "PresetName", "New Preset", "OK", "Cancel",
                [this] (const juce::String& text)
                {
                    // The cleaned name is the one tested, compared and stored, so input that
                    // cleaning reduces to nothing is rejected as empty.
                    const String name (BankFileNames::cleanPresetName (text));
                    if (name.isEmpty())
                        return showError ("Preset name cannot be empty.", [this] { showNewPresetDialog(); });
                    // Read when the user answers, not when the dialog opens, so the preset goes
                    // into the bank that is current at that moment.
                    const int bank = processor.getProgramBankAggregator().getCurrentBankIndex();
                    confirmOverwritePreset (
                        name, bank, true, [this, name] { createPresetInCurrentBank (name); },
                        [this] { showNewPresetDialog(); });
                });
}

void CRVSonmoraAFAudioProcessorEditor::showRenamePresetDialog()
{
    const StateLock lock (processor.getStateLock());
    auto* program = currentProgram();
    // Nothing is opened for a read-only program.
    if (program == nullptr || program->isReadOnly())
        return;
    // The old name is captured by value. renameCurrentPreset compares it with the current program
    // to notice that another one was selected while the dialog was open.
    const String programName = program->getName();
    openDialog ("Edit preset name", "Enter the new preset name:", "PresetName", toJuceString (programName), "OK",
                "Cancel",
                [this, programName] (const juce::String& text)
                {
                    const String name (BankFileNames::cleanPresetName (text));
                    if (name.isEmpty())
                        return showError ("Preset name cannot be empty.", [this] { showRenamePresetDialog(); });
                    // A change of letter case alone counts as no change: "Lead" typed as "LEAD"
                    // closes the dialog and writes nothing.
                    if (name.equalsIgnoreCase (programName))
                        return closeDialog();
                    const int bank = processor.getProgramBankAggregator().getCurrentBankIndex();
                    confirmOverwritePreset (
                        name, bank, true, [this, name, programName] { renameCurrentPreset (name, programName); },
                        [this] { showRenamePresetDialog(); });
                });
}

void CRVSonmoraAFAudioProcessorEditor::showSetPresetNameDialog (int bankIndex)
{
    const StateLock lock (processor.getStateLock());
    auto* program = currentProgram();
    // A read-only program is accepted, unlike in the rename dialog, because the command stores a
    // user copy and does not touch the program's name.
    if (program == nullptr)
        return;
    openDialog ("Set preset name", "Enter the preset name:", "PresetName", toJuceString (program->getName()), "OK",
                "Cancel",
                [this, bankIndex] (const juce::String& text)
                {
                    const String name (BankFileNames::cleanPresetName (text));
                    if (name.isEmpty())
                        return showError ("Preset name cannot be empty.",
                                          [this, bankIndex] { showSetPresetNameDialog (bankIndex); });
                    // The false selects the wording "selected bank", since the target need not be
                    // the current one.
                    confirmOverwritePreset (
                        name, bankIndex, false, [this, name, bankIndex] { savePresetIntoBank (name, bankIndex); },
                        [this, bankIndex] { showSetPresetNameDialog (bankIndex); });
                });
}

void CRVSonmoraAFAudioProcessorEditor::showDeletePresetDialog()
{
    const StateLock lock (processor.getStateLock());
    auto* bank = currentBank();
    auto* program = currentProgram();
    // At least two programs are required because deletePreset moves the selection to a neighbour
    // before it removes this one.
    if (program == nullptr || program->isReadOnly() || bank->getNumPrograms() < 2)
        return;
    // Name and index are both captured, so that deletePreset can check that the index still points
    // to the program the user was asked about.
    const String programName = program->getName();
    const int index = bank->getCurrentProgramIndex();
    // The empty field name makes openDialog leave out the text editor; the handler ignores its
    // text.
    openDialog ("Remove preset", "Are you sure to delete " + quoted (programName) + "?", {}, {}, "OK", "Cancel",
                [this, programName, index] (const juce::String&) { deletePreset (programName, index); });
}

namespace
{
// The typed bank name as a file-safe name, or the reason it cannot be one.
juce::String bankNameOrProblem (const juce::String& text, juce::String& problem)
{
    const juce::String name = BankFileNames::cleanBankName (text);
    // The check applies to the cleaned name, which is also the one returned. An empty problem
    // means the name can be used.
    problem = BankFileNames::bankNameProblem (name);
    return name;
}

juce::String bankExistsError (const juce::String& name)
{
    return "A Bank named '" + name + "' already exists, please remove it and try again or choose another name.";
}
} // namespace

void CRVSonmoraAFAudioProcessorEditor::showNewBankDialog()
{
    const StateLock lock (processor.getStateLock());
    // Fixed when the dialog opens: the new bank is built from this bank's current program even if
    // the selection changes before the answer.
    const int bankIndex = processor.getProgramBankAggregator().getCurrentBankIndex();
    openDialog ("Create new Bank", "Enter the new Bank name:", "BankName", "My Bank", "OK", "Cancel",
                [this, bankIndex] (const juce::String& text)
                {
                    juce::String problem;
                    const juce::String name = bankNameOrProblem (text, problem);
                    if (problem.isNotEmpty())
                        return showError (problem, [this] { showNewBankDialog(); });
                    // Covers the loaded banks only. A file in the bank folder that belongs to no
                    // loaded bank is caught in createBank.
                    if (processor.getProgramBankAggregator().containsBank (String (name)))
                        return showError (bankExistsError (name), [this] { showNewBankDialog(); });
                    createBank (String (name), bankIndex);
                });
}

void CRVSonmoraAFAudioProcessorEditor::showRenameBankDialog()
{
    const StateLock lock (processor.getStateLock());
    auto* bank = currentBank();
    if (bank == nullptr)
        return;
    const int bankIndex = processor.getProgramBankAggregator().getCurrentBankIndex();
    const String bankName = bank->getName();
    openDialog ("Edit bank name", "Enter the new bank name:", "BankName", toJuceString (bankName), "OK", "Cancel",
                [this, bankIndex, bankName] (const juce::String& text)
                {
                    juce::String problem;
                    const juce::String name = bankNameOrProblem (text, problem);
                    if (problem.isNotEmpty())
                        return showError (problem, [this] { showRenameBankDialog(); });
                    // As with presets, a name that differs only in case closes the dialog. It has
                    // to come before the next test, which would otherwise find the bank's own
                    // name.
                    if (String (name).equalsIgnoreCase (bankName))
                        return closeDialog();
                    if (processor.getProgramBankAggregator().containsBank (String (name)))
                        return showError (bankExistsError (name), [this] { showRenameBankDialog(); });
                    renameBank (String (name), bankIndex);
                });
}

void CRVSonmoraAFAudioProcessorEditor::showDeleteBankDialog()
{
    const StateLock lock (processor.getStateLock());
    auto* bank = currentBank();
    if (bank == nullptr || bank->isReadOnly())
        return;
    // The question concerns this bank, so its index is kept rather than looked up again after the
    // answer.
    const int bankIndex = processor.getProgramBankAggregator().getCurrentBankIndex();
    openDialog ("Remove bank",
                "Are you sure to delete " + quoted (bank->getName()) + "?\nCurrent settings will be discarded.", {}, {},
                "Yes", "No", [this, bankIndex] (const juce::String&) { deleteBank (bankIndex); });
}

//==============================================================================
void CRVSonmoraAFAudioProcessorEditor::createPresetInCurrentBank (const String& name)
{
    const StateLock lock (processor.getStateLock());
    auto* bank = currentBank();
    auto* program = currentProgram();
    if (bank == nullptr || program == nullptr)
        return;
    // Separates two kinds of duplicate. A name already in memory has been confirmed by the user
    // for overwriting; a name found only in the file was never shown to the user, so the command
    // stops there.
    const bool inMemory = bank->containsProgram (name);
    // Copied before anything else changes, since the current program is reset to its stored values
    // further down and its edits would be lost.
    const Program created = Program::createUserCopy (name, *program);
    const int bankIndex = processor.getProgramBankAggregator().getCurrentBankIndex();
    FileBank onDisk = readFileBank (bankIndex);
    if (onDisk.bank != nullptr && !inMemory && onDisk.bank->containsProgram (name))
    {
        closeDialog();
        return showPresetStoredElsewhereError (name);
    }
    if (onDisk.bank != nullptr)
    {
        onDisk.bank->addProgram (created, false);
        onDisk.result = writeBankFile (*onDisk.bank, bankFileOf (bank->getName()));
    }
    // One test covers both steps: if the read failed the write was skipped and the result still
    // holds the read error, otherwise it holds the result of the write.
    if (!onDisk.result.success)
        return showError (savingPresetError(), [this] { showNewPresetDialog(); });

    // Its unsaved changes now live in the new preset.
    program->resetToDefaults (true);
    {
        // The block limits this object to the change of the collection itself; it is gone before
        // the history and the menu are updated.
        const CollectionEdit change (processor);
        bank->addProgram (created, true);
    }
    // Undo steps recorded on the previous program are dropped, as the editing continues in another
    // one.
    processor.getUndoRedoHandler().clearHistory();
    afterPresetCommand();
}

void CRVSonmoraAFAudioProcessorEditor::renameCurrentPreset (const String& name, const String& programName)
{
    const StateLock lock (processor.getStateLock());
    auto* bank = currentBank();
    auto* program = currentProgram();
    // The dialog was asynchronous, so the current program may have changed since. If its name no
    // longer matches, nothing is renamed.
    if (bank == nullptr || program == nullptr || !program->getName().equalsIgnoreCase (programName))
        return;
    const bool inMemory = bank->containsProgram (name);
    const int bankIndex = processor.getProgramBankAggregator().getCurrentBankIndex();
    FileBank onDisk = readFileBank (bankIndex);
    if (onDisk.bank != nullptr)
    {
        auto& file = *onDisk.bank;
        if (!inMemory && file.containsProgram (name))
        {
            closeDialog();
            return showPresetStoredElsewhereError (name);
        }
        // The user agreed to overwrite the program of the new name.
        if (inMemory)
            file.removeProgram (file.indexOfProgram (name));
        // Looked up after the removal, which shifts later programs. With A, B, C in the file and C
        // renamed to A, removing A moves C from index 2 to 1.
        const int o = file.indexOfProgram (program->getName());
        // For a program the file knows, only the name changes there and its stored values stay, so
        // unsaved edits are not saved by a rename. A program the file does not hold is added with
        // its current values.
        if (o >= 0)
            file.getProgram (o)->setName (name);
        else
            file.addProgram (Program::createUserCopy (name, *program), false);
        onDisk.result = writeBankFile (file, bankFileOf (bank->getName()));
    }
    if (!onDisk.result.success)
        return showError (savingPresetError(), [this] { showRenamePresetDialog(); });

    {
        const CollectionEdit change (processor);
        if (inMemory)
            bank->removeProgram (bank->indexOfProgram (name));
        // The current program is fetched again because the removal above may have moved it within
        // the bank.
        bank->getCurrentProgram()->setName (name);
    }
    afterPresetCommand();
}

void CRVSonmoraAFAudioProcessorEditor::savePresetIntoBank (const String& name, int bankIndex)
{
    const StateLock lock (processor.getStateLock());
    auto& banks = processor.getProgramBankAggregator();
    // The target may be a different bank from the one that holds the current program, so both are
    // looked up separately.
    auto* target = banks.getBank (bankIndex);
    auto* program = currentProgram();
    if (target == nullptr || program == nullptr)
        return;
    // Follows the rule of createPresetInCurrentBank: a name in memory was confirmed, a name only
    // in the file stops the command.
    const bool inMemory = target->containsProgram (name);
    const Program created = Program::createUserCopy (name, *program);
    FileBank onDisk = readFileBank (bankIndex);
    if (onDisk.bank != nullptr && !inMemory && onDisk.bank->containsProgram (name))
    {
        closeDialog();
        return showPresetStoredElsewhereError (name);
    }
    if (onDisk.bank != nullptr)
    {
        onDisk.bank->addProgram (created, false);
        onDisk.result = writeBankFile (*onDisk.bank, bankFileOf (target->getName()));
    }
    if (!onDisk.result.success)
        return showError (savingPresetError(), [this, bankIndex] { showSetPresetNameDialog (bankIndex); });

    {
        const CollectionEdit change (processor);
        target->addProgram (created, true);
    }
    // The source program goes back to its stored values only after its edits have been written to
    // the target's file and added to the target.
    program->resetToDefaults (true);
    // The bank is switched first because selectProgram takes just a program index. That index is
    // read from the target after the addition.
    processor.setCurrentProgramBankIndex (bankIndex);
    processor.selectProgram (target->getCurrentProgramIndex(), true);
    processor.getUndoRedoHandler().clearHistory();
    afterPresetCommand();
}

void CRVSonmoraAFAudioProcessorEditor::deletePreset (const String& programName, int index)
{
    const StateLock lock (processor.getStateLock());
    auto* bank = currentBank();
    // A valid index is not enough: if programs moved while the question was open, another one
    // could sit there, so the name must match too.
    if (bank == nullptr || bank->getProgram (index) == nullptr
        || !bank->getProgram (index)->getName().equalsIgnoreCase (programName))
        return;
    FileBank onDisk = readFileBank (processor.getProgramBankAggregator().getCurrentBankIndex());
    if (onDisk.bank != nullptr)
    {
        auto& file = *onDisk.bank;
        // Searched by name, since the file's order can differ from the one in memory. If the file
        // does not hold the program there is nothing to write, and the removal in memory still
        // goes ahead.
        const int i = file.indexOfProgram (programName);
        if (i >= 0)
        {
            // Selects a neighbour before the removal: for i = 3 that is program 2, for i = 0 it is
            // program 1, which then slides to index 0.
            file.setCurrentProgramIndex (i == 0 ? 1 : i - 1);
            file.removeProgram (i);
            onDisk.result = writeBankFile (file, bankFileOf (bank->getName()));
        }
    }
    if (!onDisk.result.success)
        return showError (bankFolderError ("removing the preset"), [this] { showDeletePresetDialog(); });

    // The processor leaves the program before it is removed, with the same choice of neighbour.
    // This happens only once the file has been written, so a failure leaves the selection alone.
    processor.selectProgram (index == 0 ? 1 : index - 1, false);
    {
        const CollectionEdit change (processor);
        currentBank()->removeProgram (index);
    }
    afterPresetCommand();
}

void CRVSonmoraAFAudioProcessorEditor::savePreset()
{
    const StateLock lock (processor.getStateLock());
    auto* bank = currentBank();
    auto* program = currentProgram();
    if (bank == nullptr || program == nullptr || program->isReadOnly())
        return;
    FileBank onDisk = readFileBank (processor.getProgramBankAggregator().getCurrentBankIndex());
    if (onDisk.bank != nullptr)
    {
        auto& file = *onDisk.bank;
        // Only this program is replaced in the file bank; the others keep the values found on
        // disk.
        const int i = file.indexOfProgram (program->getName());
        if (i >= 0)
            file.getProgram (i)->assignValuesFrom (*program);
        else
            file.addProgram (Program::createUserCopy (program->getName(), *program), false);
        onDisk.result = writeBankFile (file, bankFileOf (bank->getName()));
    }
    // Leaves the program modified, so its edits can be saved again. No dialog led here, hence no
    // follow-up.
    if (!onDisk.result.success)
        return showError (savingPresetError(), nullptr);
    // The saved values become the ones a revert returns to, which must not happen before the write
    // has succeeded.
    program->storeAsDefaults();
    // A bank file holds it now.
    program->setTemporary (false);
    rebuildPresetMenu (true);
}

void CRVSonmoraAFAudioProcessorEditor::createBank (const String& name, int bankIndex)
{
    const StateLock lock (processor.getStateLock());
    auto& banks = processor.getProgramBankAggregator();
    auto* source = banks.getBank (bankIndex);
    // Taken from the captured bank, not from the one that is current now.
    auto* program = source != nullptr ? source->getCurrentProgram() : nullptr;
    if (program == nullptr)
        return;
    const Vantor::File file = bankFileOf (name);
    // A file of that name that is not a loaded bank holds something of its own: never written over.
    if (file.exists())
        return showError ("A Bank file named " + quoted (file.getFileName()) + " already exists in the bank folder:\n\n"
                              + toJuceString (PluginProperties::getInstance().getBanksFolder().getPath())
                              + "\n\nPlease choose another name.",
                          [this] { showNewBankDialog(); });

    // The new bank starts with this single program under its old name. Being a copy, it survives
    // the removal of a temporary original below.
    const Program created = Program::createUserCopy (program->getName(), *program);
    const ProgramBank bank (name, created, source->getDescriptor());
    const Vantor::Result written = writeBankFile (bank, file);
    if (!written.success)
        return showError (bankFolderError ("saving the bank"), [this] { showNewBankDialog(); });

    {
        const CollectionEdit change (processor);
        // Only once the new bank is on disk does the temporary program leave its bank.
        if (program->isTemporary())
            source->removeCurrentProgram();
        banks.addBank (bank, true);
    }
    processor.getUndoRedoHandler().clearHistory();
    afterPresetCommand();
}

void CRVSonmoraAFAudioProcessorEditor::renameBank (const String& name, int bankIndex)
{
    const StateLock lock (processor.getStateLock());
    auto& banks = processor.getProgramBankAggregator();
    auto* bank = banks.getBank (bankIndex);
    auto* program = bank != nullptr ? bank->getCurrentProgram() : nullptr;
    if (program == nullptr)
        return;
    const Vantor::File oldFile = bankFileOf (bank->getName());
    const Vantor::File newFile = bankFileOf (name);
    // Two names can lead to the same file; that file is the bank's own and may be rewritten. Any
    // other existing file stops the rename.
    if (newFile.exists() && newFile != oldFile)
        return showError ("A Bank file named " + quoted (newFile.getFileName())
                              + " already exists in the bank folder:\n\n"
                              + toJuceString (PluginProperties::getInstance().getBanksFolder().getPath())
                              + "\n\nPlease choose another name.",
                          [this] { showRenameBankDialog(); });

    // Values and modified state are put aside because the whole bank in memory is replaced by the
    // file's content below.
    const Program kept (*program);
    const bool wasModified = program->isModified();
    FileBank onDisk = readFileBank (bankIndex);
    if (onDisk.bank != nullptr)
    {
        // The new name is set on a further copy and written to the new file while the old file
        // still exists, so a failed write costs nothing.
        ProgramBank renamed (*onDisk.bank);
        renamed.setName (name);
        upgradeBank (renamed);
        renamed.setCurrentProgramIndex (0);
        onDisk.result = writeBankFile (renamed, newFile);
    }
    if (!onDisk.result.success)
        return showError (bankFolderError ("saving the bank"), [this] { showRenameBankDialog(); });
    // The old file goes only after the new one is written. Where both are the same file the
    // deletion is skipped, as it would remove what was just saved. If it fails, the new file is
    // taken away again so that the bank does not end up in two files.
    if (newFile != oldFile && !oldFile.deleteFile().success)
    {
        newFile.deleteFile();
        return showError (bankFolderError ("saving the bank"), [this] { showRenameBankDialog(); });
    }

    {
        const CollectionEdit change (processor);
        // The bank now holds what was on disk, under its new name, with the program being edited.
        *bank = *onDisk.bank;
        // Needed because onDisk.bank still carries the old name; only its copy was renamed.
        bank->setName (name);
        // The file's order may differ from memory, so the edited program is found by name. One
        // that the file lacks is added back from the kept copy.
        const int i = bank->indexOfProgram (kept.getName());
        if (i >= 0)
        {
            bank->getProgram (i)->assignValuesFrom (kept);
            bank->setCurrentProgramIndex (i);
            if (!wasModified)
                bank->getProgram (i)->storeAsDefaults();
        }
        else
            bank->addProgram (kept, true);
        // Marks the edits as unsaved again, since the rename did not write them to the file.
        if (wasModified)
            bank->getCurrentProgram()->setModified();
    }
    afterPresetCommand();
}

void CRVSonmoraAFAudioProcessorEditor::deleteBank (int bankIndex)
{
    const StateLock lock (processor.getStateLock());
    auto& banks = processor.getProgramBankAggregator();
    auto* bank = banks.getBank (bankIndex);
    // At least one other bank must exist, because the processor is moved to it before this one is
    // removed.
    if (bank == nullptr || bank->isReadOnly() || banks.getNumBanks() < 2)
        return;
    // The file is deleted first; if that fails, the bank stays loaded and selected.
    if (!bankFileOf (bank->getName()).deleteFile().success)
        return showError (bankFolderError ("deleting the bank"), [this] { showDeleteBankDialog(); });

    // Moves to a neighbour before the removal: bank 2 when deleting bank 3, bank 1 when deleting
    // bank 0, which then becomes index 0.
    processor.setCurrentProgramBankIndex (bankIndex == 0 ? 1 : bankIndex - 1);
    {
        const CollectionEdit change (processor);
        banks.removeBank (bankIndex);
    }
    afterPresetCommand();
}
