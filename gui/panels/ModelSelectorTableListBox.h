#pragma once

#include "core/common/AbstractComparator.h"
#include "core/common/Singleton.h"
#include "core/common/String.h"
#include "framework/juce_ext/AudioApplication.h"
#include "framework/juce_ext/ComponentResizeHelper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The model selector's grid: one cell per amplifier model (guide image, name, the outside
    amplifier it is based on) and a disclaimer cell last. Clicking a model cell writes the slot's
    model parameter (and, with the slot's amp-cabinet lock on, points the slot's two internal
    cabinets at the model's cabinet) and broadcasts a change; so does a click on the background.
    Message thread only. */
class ModelSelectorTableListBox : public juce::TableListBoxModel,
                                  public juce::TableListBox,
                                  public juce::ChangeBroadcaster
{
public:
    // One model entry while the list is built.
    struct DataEntry
    {
        int index = 0;
        Vantor::String name;

        // Orders entries by name.
        class Comparator : public Vantor::AbstractComparator<DataEntry>, public Vantor::Singleton<Comparator>
        {
        public:
            int compare (const DataEntry& a, const DataEntry& b) const override { return a.name.compare (b.name); }
            bool equals (const DataEntry& a, const DataEntry& b) const override { return compare (a, b) == 0; }
        };
    };

    static constexpr int numModels = 6;
    static const char* const disclaimerName;

    ModelSelectorTableListBox (Vantor::juce_ext::AudioApplication& processor, int columnsPerRow,
                               int modelParameterIndex);
    ~ModelSelectorTableListBox() override;

    // juce::TableListBoxModel
    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int, int, int, bool) override {}
    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}
    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override;
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;
    void backgroundClicked (const juce::MouseEvent&) override;

    void buildModelList();
    // Writes the model parameter (and the cabinets, when locked) for a model given by name.
    void selectModel (const juce::String& modelName);
    // Clicks a cell: selects the model of a model cell and broadcasts a change.
    void clickCell (int row, int columnId);

    // 0 to 5 for "Amp 1" to "Amp 6", 0 for any other name.
    static int modelIndexFromName (const juce::String& name);
    static juce::String modelName (int index);
    static juce::String guideImageName (int index);
    static juce::String getModelDescription (int index);
    static juce::String disclaimerText();

    /** The model write shared by the grid and the selector's list: one change gesture on the model
        parameter with index / 6 + 1 / 12; then, when the slot's lock is on, both internal cabinets of
        the slot (parameter 28 is slot A, any other slot B) set to the cabinet of the model read back
        from the current program, as two undoable metadata changes. Picked in slot A's grid, the
        sixth model takes "Cab 1"; everywhere else model n takes "Cab n". */
    static void writeModel (Vantor::juce_ext::AudioApplication& processor, int modelParameterIndex, int index,
                            bool pickedInGrid);

    juce::XmlElement* getModelList() const noexcept { return models.get(); }
    const juce::HashMap<juce::String, juce::Image>& getGuideImages() const noexcept { return guideImages; }
    Vantor::juce_ext::ComponentResizeHelper& getResizer() noexcept { return resizer; }

private:
    juce::XmlElement* childAt (int row, int columnId) const;

    std::unique_ptr<juce::XmlElement> models;
    juce::HashMap<juce::String, juce::Image> guideImages{101};
    Vantor::juce_ext::AudioApplication* processor;
    int columnsPerRow;
    int modelParameterIndex;
    Vantor::juce_ext::ComponentResizeHelper resizer;
};
