#pragma once

#include "framework/PluginProperties.h"
#include "framework/juce_ext/JuceStrings.h"
#include "gui/views/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "tests/gui/GuiTestEnvironment.h"
#include "tests/support/RemovedAtExit.h"

#include <cstdlib>
#include <unistd.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace EditorTest
{
// The documents folder of the whole binary: a fresh temporary folder, set before anything reads it,
// so no test touches the user's own banks.
inline const std::string documentsFolder = []
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("vantor-editor-tests")
                            .getChildFile (juce::String (juce::Time::currentTimeMillis()) + "-"
                                           + juce::String ((int)::getpid()));
    folder.createDirectory();
    static VantorTest::RemovedAtExit removed (folder);
    ::setenv ("XDG_DOCUMENTS_DIR", folder.getFullPathName().toRawUTF8(), 1);
    return folder.getFullPathName().toStdString();
}();

inline juce::File banksFolder()
{
    return juce::File (Vantor::juce_ext::toJuceString (PluginProperties::getInstance().getBanksFolder().getPath()));
}

inline juce::File bankFile (const juce::String& name)
{
    return banksFolder().getChildFile (name + ".bank");
}

// A program of the product's layout (taken once from a processor), for writing bank files.
inline const Vantor::Program& productProgram()
{
    static const Vantor::Program program = []
    {
        CRVSonmoraAFAudioProcessor processor;
        return Vantor::Program (*processor.getProgramBankAggregator().getCurrentBank()->getCurrentProgram());
    }();
    return program;
}

// The output level (parameter 236) tells the test programs apart.
constexpr int markerParameter = 236;

// A bank file whose programs have the marker values 0.1, 0.2, ...
inline void writeBank (const juce::String& name, const std::vector<juce::String>& programs, bool readOnly = false)
{
    const Vantor::Program& base = productProgram();
    std::unique_ptr<Vantor::ProgramBank> bank;
    for (size_t i = 0; i < programs.size(); ++i)
    {
        Vantor::Program program = Vantor::Program::createUserCopy (Vantor::String (programs[i]), base);
        program.setParameterValue (markerParameter, 0.1f * (float)(i + 1));
        program.storeAsDefaults();
        if (bank == nullptr)
            bank = std::make_unique<Vantor::ProgramBank> (Vantor::String (name), program,
                                                          &PluginProperties::getInstance());
        else
            bank->addProgram (program, false);
    }
    bank->setCurrentProgramIndex (0);
    bank->setReadOnly (readOnly);
    banksFolder().createDirectory();
    const auto written = bank->writeToFile (Vantor::File (Vantor::String (bankFile (name).getFullPathName())));
    ASSERT_TRUE (written.success) << written.message.toJuceString();
}

inline juce::String fileText (const juce::String& bankName)
{
    return bankFile (bankName).loadFileAsString();
}

// The programs of a bank file as it is on disk.
inline std::vector<juce::String> programsOnDisk (const juce::String& bankName)
{
    std::vector<juce::String> names;
    const juce::var document = juce::JSON::parse (fileText (bankName));
    if (auto* programs = document["Programs"].getArray())
        for (const auto& program : *programs)
            names.push_back (program["Name"].toString());
    return names;
}

inline juce::AlertWindow* findAlert (juce::Component& parent, const juce::String& title)
{
    for (auto* child : parent.getChildren())
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (child))
            if (alert->isVisible() && alert->getName() == title)
                return alert;
    return nullptr;
}

// The message of an alert ("Title. Message" as its description).
inline juce::String messageOf (juce::AlertWindow& alert)
{
    return alert.getDescription().fromFirstOccurrenceOf (alert.getName() + ". ", false, false);
}

inline void press (juce::Component& window, int key)
{
    window.keyPressed (juce::KeyPress (key));
}

// The showing item of an open pop-up menu (or of its open sub-menus) with this text.
inline juce::Component* openMenuItem (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* handler = child->getAccessibilityHandler())
            if (handler->getRole() == juce::AccessibilityRole::menuItem && handler->getTitle() == text &&
                child->isShowing())
                return child;
        if (auto* found = openMenuItem (*child, text))
            return found;
    }
    return nullptr;
}

// Clicks the items of the open pop-up menu along the path (sub-menus first), as the user does: the
// last one closes the menu, which hands its id to the box from the message loop.
inline bool pickFromOpenMenu (const juce::StringArray& path)
{
    for (const auto& text : path)
    {
        juce::Component* item = nullptr;
        VantorTest::runMessageLoopUntil (
            [&]
            {
                auto& desktop = juce::Desktop::getInstance();
                for (int i = 0; item == nullptr && i < desktop.getNumComponents(); ++i)
                    item = openMenuItem (*desktop.getComponent (i), text);
                return item != nullptr;
            });
        if (item == nullptr)
            return false;
        item->getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::press);
    }
    return true;
}

// An editor of a fresh processor over the banks "Alpha" (P1, P2, P3) and "Beta" (Q1, Q2), with
// "Alpha" current, on the desktop.
struct Fixture : ::testing::Test
{
    void SetUp() override
    {
        banksFolder().deleteRecursively();
        writeBank ("Alpha", {"P1", "P2", "P3"});
        writeBank ("Beta", {"Q1", "Q2"});
        open();
    }

    void TearDown() override
    {
        closeEditor();
        processor.reset();
        VantorTest::runPendingMessages();
    }

    void open()
    {
        processor = std::make_unique<CRVSonmoraAFAudioProcessor>();
        selectBank ("Alpha");
        openEditor();
    }

    void openEditor()
    {
        editor.reset (static_cast<CRVSonmoraAFAudioProcessorEditor*> (processor->createEditor()));
        editor->addToDesktop (0);
        editor->setVisible (true);
        editor->rebuildPresetMenu (true);
    }

    void closeEditor()
    {
        editor.reset();
        VantorTest::runPendingMessages();
    }

    void selectBank (const juce::String& name)
    {
        auto& banks = processor->getProgramBankAggregator();
        const int index = banks.indexOfBank (Vantor::String (name));
        ASSERT_GE (index, 0) << name;
        processor->setCurrentProgramBankIndex (index);
    }

    int bankIndex (const juce::String& name)
    {
        return processor->getProgramBankAggregator().indexOfBank (Vantor::String (name));
    }

    Vantor::ProgramBank& bank() { return *processor->getProgramBankAggregator().getCurrentBank(); }
    Vantor::Program& program() { return *bank().getCurrentProgram(); }
    juce::String programName() { return Vantor::juce_ext::toJuceString (program().getName()); }
    juce::String bankName() { return Vantor::juce_ext::toJuceString (bank().getName()); }

    std::vector<juce::String> programsInMemory()
    {
        std::vector<juce::String> names;
        for (int i = 0; i < bank().getNumPrograms(); ++i)
            names.push_back (Vantor::juce_ext::toJuceString (bank().getProgram (i)->getName()));
        return names;
    }

    float hostValue (int index) { return processor->getParameters()[index]->getValue(); }
    void setHostValue (int index, float value) { processor->getParameters()[index]->setValueNotifyingHost (value); }

    // The menu item of an id in the full menu, null when there is none.
    const juce::PopupMenu::Item* menuItem (int id)
    {
        editor->rebuildPresetMenu (false);
        for (juce::PopupMenu::MenuItemIterator it (*editor->getPresetBox().getRootMenu(), true); it.next();)
            if (it.getItem().itemID == id)
                return &it.getItem();
        return nullptr;
    }

    // Chooses a menu item as a click on it does; false when it is missing or disabled.
    bool choose (int id)
    {
        const auto* item = menuItem (id);
        if (item == nullptr || !item->isEnabled)
            return false;
        if (item->action)
            item->action();
        else
            editor->getPresetBox().setSelectedId (id, juce::sendNotificationSync);
        VantorTest::runPendingMessages();
        return true;
    }

    juce::AlertWindow* waitForAlert (const juce::String& title)
    {
        juce::AlertWindow* found = nullptr;
        VantorTest::runMessageLoopUntil ([&] { return (found = findAlert (*editor, title)) != nullptr; });
        return found;
    }

    // Types into the open dialog's field and answers it with Return (or Escape).
    void answerDialog (const juce::String& field, const juce::String& text, bool ok = true)
    {
        auto* dialog = editor->getActiveDialog();
        ASSERT_NE (dialog, nullptr);
        ASSERT_TRUE (dialog->isVisible());
        if (field.isNotEmpty())
        {
            auto* editorField = dialog->getTextEditor (field);
            ASSERT_NE (editorField, nullptr) << field;
            editorField->setText (text, false);
        }
        press (*dialog, ok ? juce::KeyPress::returnKey : juce::KeyPress::escapeKey);
        VantorTest::runPendingMessages();
    }

    // Answers an alert of the title: Return (first button) or Escape; gives its message.
    juce::String answerAlert (const juce::String& title, bool first)
    {
        auto* alert = waitForAlert (title);
        if (alert == nullptr)
            return "<no " + title + " alert>";
        const juce::String message = messageOf (*alert);
        press (*alert, first ? juce::KeyPress::returnKey : juce::KeyPress::escapeKey);
        VantorTest::runPendingMessages();
        return message;
    }

    bool dialogShows (const juce::String& title)
    {
        auto* dialog = editor->getActiveDialog();
        return dialog != nullptr && dialog->isVisible() && dialog->getName() == title
               && dialog->getParentComponent() == editor.get();
    }

    std::unique_ptr<CRVSonmoraAFAudioProcessor> processor;
    std::unique_ptr<CRVSonmoraAFAudioProcessorEditor> editor;
};
} // namespace EditorTest
