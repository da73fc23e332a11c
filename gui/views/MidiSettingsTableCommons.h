#pragma once

#include "core/common/AbstractComparator.h"
#include "core/common/Array.h"
#include "core/common/String.h"
#include "core/common/Variant.h"
#include "framework/MidiBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// What the MIDI binding tables share: their row, the message and feature texts, the row orderings
// and the cell controls that carry a row's binding back to the table. Message thread only.
namespace MidiSettingsTableCommons
{
// One row of a table: a copy of one binding taken when the table rebuilt.
struct DataEntry
{
    // A parameter index of the program, or a special action id (0x10000 to 0x10004).
    std::int32_t target = -1;
    Vantor::String name;
    // 0 control change, 1 program change, 3 none (2 has a text but is never made).
    std::int32_t messageType = 3;
    // 128 and above: no message.
    std::uint8_t number = 255;
    float minimum = 0.0f;
    float maximum = 1.0f;
    Vantor::Variant data;
    std::uint8_t tap = 0;

    bool hasMessage() const noexcept { return number < 128; }
};

// "CC # 7", "PC # 0"; "None" without a message.
Vantor::String getMessageText (const DataEntry& entry);
Vantor::String getMessageText (std::int32_t messageType, std::uint8_t number);
// The feature's name; empty for an id that is no special action.
Vantor::String getFeatureName (std::int32_t target);

// Byte-wise (case-sensitive, no numeric order) by name.
class MidiBindingsParameterNameComparator : public Vantor::AbstractComparator<DataEntry>
{
public:
    int compare (const DataEntry& a, const DataEntry& b) const override;
    bool equals (const DataEntry& a, const DataEntry& b) const override { return a.target == b.target; }
    static const MidiBindingsParameterNameComparator& getInstance();
};

// Byte-wise by message text, so "CC # 10" sorts before "CC # 2" and every CC before every PC.
class MidiBindingsMidiMessageComparator : public Vantor::AbstractComparator<DataEntry>
{
public:
    int compare (const DataEntry& a, const DataEntry& b) const override;
    bool equals (const DataEntry& a, const DataEntry& b) const override { return a.target == b.target; }
    static const MidiBindingsMidiMessageComparator& getInstance();
};

// A cell's button: what its row binds and what clicking it does.
class MidiBindingActionButton : public juce::TextButton
{
public:
    enum Action : std::int32_t
    {
        bindDifferentMessage = 0,
        removeBinding = 1
    };

    MidiBindingActionButton (int rowIndex, const DataEntry& row, Action action);

    const int rowIndex;
    const std::int32_t target;
    const std::int32_t messageType;
    const std::uint8_t number;
    const Action action;
    const Vantor::Variant data;
    const std::uint8_t tap;
};

// A cell's range slider (0..1 in steps of 0.01) for one end of a row's binding.
class MidiValueSlider : public juce::Slider
{
public:
    enum End : std::int32_t
    {
        minimumEnd = 0,
        maximumEnd = 1
    };

    MidiValueSlider (int rowIndex, std::int32_t target, End end);

    const int rowIndex;
    const std::int32_t target;
    const End end;
};

// The parts of a row's cells that both tables draw alike.
juce::Colour getRowColour (int rowNumber);
juce::Label* createTextCell (const juce::String& text);
} // namespace MidiSettingsTableCommons

namespace Vantor::juce_ext
{
class AudioApplication;
}
namespace Vantor
{
class MidiLearnHandler;
}

namespace MidiSettingsTableCommons
{
// What both tables are: a model that owns its table box and rows, reads the processor's MIDI learn
// handler into the rows when it rebuilds, and changes bindings only through the handler. A host's
// restore on its own thread replaces the preset bindings, so every read and change of the handler's
// maps here holds the processor's state lock, as the restore does. Message thread only.
class BindingTableModel : public juce::TableListBoxModel,
                          public juce::Button::Listener,
                          public juce::Slider::Listener
{
public:
    // The table box; its resize sets the columns to their shares of its width.
    class TableBox : public juce::TableListBox
    {
    public:
        TableBox (const juce::String& name, BindingTableModel& owner);
        void resized() override;
        void visibilityChanged() override;

    private:
        BindingTableModel& owner;
    };

    BindingTableModel (Vantor::juce_ext::AudioApplication& processor, bool globalScope, const juce::String& boxName);
    ~BindingTableModel() override;

    // Rebuilds the rows, then updates the table's content.
    void refresh();
    virtual void rebuildRows() = 0;

    juce::TableListBox& getTableListBox() noexcept { return box; }
    const Vantor::Array<DataEntry>& getRows() const noexcept { return rows; }
    bool isGlobalScope() const noexcept { return global; }
    int getScope() const noexcept { return global ? Vantor::MidiBinding::globalScope : Vantor::MidiBinding::presetScope; }

    // juce::TableListBoxModel
    int getNumRows() override { return rows.size(); }
    void paintRowBackground (juce::Graphics&, int rowNumber, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}
    void sortOrderChanged (int newSortColumnId, bool isForwards) override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

protected:
    struct Column
    {
        int id;
        const char* header;
        int width;
        int minimumWidth;
        bool sortable;
        float autoShare;
    };

    // Adds the columns, builds the rows and sizes the box.
    void setUp (std::initializer_list<Column> columns, int width, int height);
    int getColumnAutoSizeWidth (int columnId) override;
    // The handler, or null when the processor has none.
    Vantor::MidiLearnHandler* getHandler() const;
    // Sorts the rows by the current comparator and direction.
    void sortRows();
    // The message button (action 0) and the "Remove" button (action 1) of a row.
    juce::Component* createActionButton (int rowNumber, MidiBindingActionButton::Action action);
    void writeRange (const MidiValueSlider& slider);

    Vantor::juce_ext::AudioApplication& processor;
    TableBox box;
    Vantor::Array<DataEntry> rows{16};
    const Vantor::AbstractComparator<DataEntry>* comparator;
    bool ascending = true;
    const bool global;

private:
    struct ColumnShare
    {
        int id;
        float share;
    };
    Vantor::Array<ColumnShare> shares;
};
} // namespace MidiSettingsTableCommons
