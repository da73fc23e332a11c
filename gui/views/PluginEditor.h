#pragma once

#include "framework/juce_ext/AudioApplicationEditor.h"
#include "gui/controls/ComboBoxWithClickCallback.h"
#include "gui/controls/FilmStripIconButton.h"
#include "gui/controls/IconButton.h"
#include "gui/controls/TextButtonMidiAware.h"
#include "gui/views/EditorPages.h"
#include "gui/views/FooterComponent.h"
#include "gui/views/FooterMixerComponent.h"
#include "gui/views/MissingArchivesNotice.h"

#include <functional>
#include <memory>
#include <mutex>

class CRVSonmoraAFAudioProcessor;

// The product's editor window: the preset bar (presets with their menu, tempo, routing, manual,
// version), the mixer-mode toggle, six page views of which one shows, and the footer of the current
// mode. Laid out in a 1600 x 900 design space and scaled as a whole; refreshed from the processor 30
// times a second. The preset combo box is also the menu of the preset and bank commands, whose
// dialogs write the bank files (read-modify-write of the file on disk, replaced atomically).
// Every question is asynchronous (no modal loops). Message thread only; what it reads of the
// processor's programs, banks and session it reads under the processor's state lock or as copies.
class CRVSonmoraAFAudioProcessorEditor : public Vantor::juce_ext::AudioApplicationEditor
{
public:
    enum Page
    {
        pagePedals = 0,
        pageAmpA = 1,
        pageCabA = 2,
        pageAmpB = 3,
        pageCabB = 4,
        pageEqualiser = 5,
        pageMixer = 6
    };

    // Menu ids of the preset combo box.
    enum MenuCommand
    {
        commandNewPreset = 100000,
        commandRevert = 100001,
        commandRenamePreset = 100002,
        commandSave = 100003,
        commandDeletePreset = 100004,
        commandCopy = 100005,
        commandPaste = 100006,
        commandNewBank = 100007,
        commandRenameBank = 100008,
        commandDeleteBank = 100009,
        saveIntoBankBase = 1000000,
        saveIntoNewBank = 2000000
    };

    explicit CRVSonmoraAFAudioProcessorEditor (CRVSonmoraAFAudioProcessor& processor);
    ~CRVSonmoraAFAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void refreshControls() override;
    void layoutControls() override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    void showView (int index);
    int getCurrentPage() const noexcept { return currentPage; }
    CRVSonmoraAFAudioProcessor& getProcessor() noexcept { return processor; }

    //==============================================================================
    // Preset and bank menus.
    static int loadItemId (int bankIndex, int programIndex) { return (bankIndex + 1) * 1000 + programIndex + 1; }
    void rebuildPresetMenu (bool textOnly);
    void fillSaveIntoBankMenu (juce::PopupMenu& menu);
    // Asks before leaving a temporary or modified program; onYes runs at once for any other.
    void confirmDiscardChanges (const Vantor::Program& program, std::function<void()> onYes,
                                std::function<void()> onNo);
    void loadPreset (int bankIndex, int programIndex);
    void stepPreset (int delta);
    void copyPreset();
    void pastePreset();
    void revertPreset();
    // The process-wide clipboard of the copy and paste commands (empty until the first copy).
    static std::unique_ptr<Vantor::Program>& presetClipboard();

    //==============================================================================
    // Preset and bank dialogs.
    void showNewPresetDialog();
    void showRenamePresetDialog();
    void showSetPresetNameDialog (int bankIndex);
    void showDeletePresetDialog();
    void showNewBankDialog();
    void showRenameBankDialog();
    void showDeleteBankDialog();
    void createPresetInCurrentBank (const Vantor::String& name);
    void renameCurrentPreset (const Vantor::String& name, const Vantor::String& programName);
    void savePresetIntoBank (const Vantor::String& name, int bankIndex);
    void deletePreset (const Vantor::String& programName, int index);
    void createBank (const Vantor::String& name, int bankIndex);
    void renameBank (const Vantor::String& name, int bankIndex);
    void deleteBank (int bankIndex);
    void savePreset();
    void confirmOverwritePreset (const Vantor::String& name, int bankIndex, bool current, std::function<void()> onYes,
                                 std::function<void()> onNo);
    void showPresetStoredElsewhereError (const Vantor::String& name);
    juce::AlertWindow* getActiveDialog() const noexcept { return activeDialog.get(); }
    // The bank file of a bank name inside the banks folder (a sanitised file name).
    Vantor::File bankFileOf (const Vantor::String& bankName) const;

    //==============================================================================
    // The user manual: the installed PDF (the product's share folder), else the documents copy.
    static juce::File findUserManual();
    // Opens a document with the desktop's default application; tests replace it.
    static std::function<bool (const juce::File&)>& documentOpener();

    // For tests and the screenshots.
    ComboBoxWithClickCallback& getPresetBox() noexcept { return presetBox; }
    juce::ComboBox& getRoutingBox() noexcept { return routingBox; }
    juce::Button& getPreviousButton() noexcept { return previousButton; }
    juce::Button& getNextButton() noexcept { return nextButton; }
    juce::Button& getResizeButton() noexcept { return resizeButton; }
    juce::Button& getManualButton() noexcept { return manualButton; }
    juce::Button& getRoutingLockButton() noexcept { return routingLockButton; }
    juce::Button& getMixerModeToggle() noexcept { return mixerModeToggle; }
    juce::Button& getTapButton() noexcept { return tapButton; }
    juce::Label& getTempoLabel() noexcept { return tempoLabel; }
    juce::Label& getVersionLabel() noexcept { return versionLabel; }
    FooterComponent& getFooter() noexcept { return footer; }
    FooterMixerComponent& getMixerFooter() noexcept { return mixerFooter; }
    juce::Component* getPageView (int index) noexcept;

private:
    // Held while the editor reads or edits the collection, the current program or the MIDI bindings:
    // a host may restore or change programs on a thread of its own meanwhile.
    using StateLock = std::lock_guard<std::recursive_mutex>;

    // The bank file update of a preset command: the file's text as on disk (the file made from the
    // bank in memory when missing), read into a copy of the bank; the change runs on that copy
    // (the file bank), which is written back atomically. False (nothing changed) on failure.
    struct FileBank
    {
        std::unique_ptr<Vantor::ProgramBank> bank;
        Vantor::Result result{true, Vantor::String ("OK"), 0};
    };
    FileBank readFileBank (int bankIndex);
    Vantor::Result writeBankFile (const Vantor::ProgramBank& bank, const Vantor::File& file);
    Vantor::ProgramBank* currentBank();
    Vantor::Program* currentProgram();
    void upgradeBank (Vantor::ProgramBank& bank);

    using DialogHandler = std::function<void (const juce::String& text)>;
    void openDialog (const juce::String& title, const juce::String& message, const juce::String& fieldName,
                     const juce::String& initialText, const juce::String& firstButton,
                     const juce::String& secondButton, DialogHandler handler);
    void closeDialog();
    void showError (const juce::String& message, std::function<void()> afterwards);
    juce::String savingPresetError() const;
    void afterPresetCommand();
    void applyRouting (const juce::String& routing);
    void toggleMixerMode();
    void cycleScale();
    void openManual();
    void tempoEdited();
    void tapped();
    void routingClicked();
    bool isStandaloneWithPlayHead();
    void repaintCabinetViewsFor (const Vantor::Program& from, const Vantor::Program& to);

    CRVSonmoraAFAudioProcessor& processor;
    ComboBoxWithClickCallback presetBox{"Presets"};
    IconButton previousButton;
    IconButton nextButton;
    IconButton resizeButton;
    juce::TextButton manualButton{"User Manual"};
    TextButtonMidiAware tapButton{"TAP"};
    FilmStripIconButton routingLockButton;
    juce::Label presetsCaption{"PresetsCaption", "PRESETS"};
    juce::Label tempoCaption{"TempoCaption", "TEMPO (BPM)"};
    juce::Label tempoLabel{"Tempo", "120.0"};
    juce::Label routingCaption{"RoutingCaption", "ROUTING"};
    juce::Label versionLabel;
    ComboBoxWithClickCallback routingBox{"Routing"};
    juce::TooltipWindow tooltipWindow{this, 700};
    FooterComponent footer;
    FooterMixerComponent mixerFooter;
    AmpAViewComponent ampAView;
    AmpBViewComponent ampBView;
    PedalsViewComponent pedalsView;
    CabViewComponent cabAView;
    CabViewComponent cabBView;
    EqualizerViewComponent equalizerView;
    int currentPage = pageAmpA;
    juce::ComponentBoundsConstrainer constrainer;
    std::unique_ptr<juce::ResizableCornerComponent> resizer;
    PreLearnCallback presetLearnCallback;
    std::unique_ptr<juce::AlertWindow> activeDialog;
    TextButtonMidiAware mixerModeToggle{"Mixer Mode"};
    double lastShownTempo = 0.0;
    MissingArchivesNotice missingArchivesNotice;

    JUCE_DECLARE_WEAK_REFERENCEABLE (CRVSonmoraAFAudioProcessorEditor)
};
