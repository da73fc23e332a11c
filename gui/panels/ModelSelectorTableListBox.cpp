/*
 * Builds an XML list of the six models plus a disclaimer and serves it to the table as cells,
 * counted left to right and then down. buildModelList fills the list and the image map; childAt
 * turns a cell into its entry for both refreshComponentForCell and clickCell. An entry's kind
 * shows in its attribute count: two for a model, three for the disclaimer. A click on a model runs
 * from clickCell through selectModel to writeModel, which sets the parameter and, with the slot's
 * lock on, the cabinets.
 */
#include "gui/panels/ModelSelectorTableListBox.h"

#include "core/common/Array.h"
#include "framework/juce_ext/JuceStrings.h"
#include "gui/PluginResourceLoader.h"
#include "gui/panels/ModelSelectorTableDisclaimerItem.h"
#include "gui/panels/ModelSelectorTableItem.h"

#include <cmath>
#include <mutex>

namespace
{
// Read with the same index as modelParts: entry n of both must describe the same model, and both
// need numModels entries.
const char* const makers[] = {
    "This model is based on a Peavey", "This model is based on a Bogner", "This model is based on a 1974 Mesa Boogie",
    "This model is based on a Diezel", "This model is based on an Ampeg", "This model is based on a Driftwood",
};
const char* const modelParts[] = {" 5150 II", " Uberschall", " Triple Crown", " VH4", " SVT", " Purple Nightmare"};
const char* const slotALockKey = "AmpCabinetALocked";
const char* const slotBLockKey = "AmpCabinetBLocked";
const int slotAModelParameter = 28;

// Accepts the flag as a bool or as a number; a value of any other type counts as off.
bool isTrue (const Vantor::Variant& value)
{
    if (value.isBool())
        return value.getBool();
    if (value.isInt())
        return value.getInt() != 0;
    return false;
}
} // namespace

const char* const ModelSelectorTableListBox::disclaimerName = "disclaimer";

ModelSelectorTableListBox::ModelSelectorTableListBox (Vantor::juce_ext::AudioApplication& p, int columns,
                                                      int parameterIndex)
    : juce::TableListBox ("ModelSelectorTableListBox", nullptr), processor (&p), columnsPerRow (columns),
      modelParameterIndex (parameterIndex), resizer (this, 1500 * columns, 615)
{
    // The model is set here, not in the base's constructor: this part of the object exists only now.
    setModel (this);
    // Column ids start at 1 because JUCE does not allow 0 as an id; childAt takes the 1 off again.
    for (int i = 0; i < columnsPerRow; ++i)
        getHeader().addColumn ("Column" + juce::String (i), i + 1, 1500, 30, -1,
                               juce::TableHeaderComponent::defaultFlags);
    setHeaderHeight (0);
    buildModelList();
    setSize (resizer.getBaseWidth(), resizer.getBaseHeight());
}

ModelSelectorTableListBox::~ModelSelectorTableListBox()
{
    // The table base is destroyed after this part of the object, so it must not keep a pointer to
    // the model.
    setModel (nullptr);
}

juce::String ModelSelectorTableListBox::modelName (int index)
{
    // This text is also a key: buildModelList stores it, the image map is searched by it and
    // modelIndexFromName compares against it.
    return index >= 0 && index < numModels ? "Amp " + juce::String (index + 1) : juce::String();
}

juce::String ModelSelectorTableListBox::guideImageName (int index)
{
    return index >= 0 && index < numModels ? "Amp" + juce::String (index + 1) + "Guide.png" : juce::String();
}

int ModelSelectorTableListBox::modelIndexFromName (const juce::String& name)
{
    for (int i = 0; i < numModels; ++i)
        if (name == modelName (i))
            return i;
    return 0;
}

juce::String ModelSelectorTableListBox::getModelDescription (int index)
{
    if (index < 0 || index >= numModels)
        return {};
    return juce::String (makers[index]) + juce::String::charToString ((juce::juce_wchar)0x00a9) +
           juce::String (modelParts[index]) + juce::String::charToString ((juce::juce_wchar)0x2122) + " amplifier.";
}

juce::String ModelSelectorTableListBox::disclaimerText()
{
    return juce::String ("All names of amps, pedals, cabinets, microphones, and other gear and/or accessory brands are "
                         "trademarks owned by their respective manufacturers and are in no way affiliated with "
                         "Corvane.") +
           "\n" +
           "Product names are simply used for the purpose of identifying the hardware that was used as reference "
           "when creating the digital models.";
}

void ModelSelectorTableListBox::buildModelList()
{
    models = std::make_unique<juce::XmlElement> ("models");
    guideImages.clear();
    Vantor::Array<DataEntry> entries;
    for (int i = 0; i < numModels; ++i)
        entries.add (DataEntry{i, Vantor::String (modelName (i).toRawUTF8())});
    // Each entry carries its index through the sort, so image and description still match the name
    // whatever the order.
    entries.sort (DataEntry::Comparator::getInstance());
    for (int e = 0; e < entries.size(); ++e)
    {
        const auto& entry = entries.getReference (e);
        const auto name = Vantor::juce_ext::toJuceString (entry.name);
        // Set even when the image is not valid: refreshComponentForCell knows a model cell by its
        // key being in this map.
        guideImages.set (name, PluginResourceLoader::getImage (name, guideImageName (entry.index)));
        auto* child = models->createNewChildElement ("model");
        child->setAttribute ("name", name);
        child->setAttribute ("description", getModelDescription (entry.index));
    }
    auto* disclaimer = models->createNewChildElement ("model");
    disclaimer->setAttribute ("name", disclaimerName);
    disclaimer->setAttribute ("description", disclaimerText());
    // The third attribute is what marks the disclaimer; only its presence counts, so a third one
    // on a model entry would make that model unclickable.
    disclaimer->setAttribute ("flag", juce::String());
}

int ModelSelectorTableListBox::getNumRows()
{
    if (models == nullptr || columnsPerRow <= 0)
        return 0;
    const int children = models->getNumChildElements();
    // Rounds up so that a partly filled last row counts: 7 entries in 2 columns give (7 + 1) / 2 =
    // 4 rows.
    return (children + columnsPerRow - 1) / columnsPerRow;
}

juce::XmlElement* ModelSelectorTableListBox::childAt (int row, int columnId) const
{
    if (models == nullptr || row < 0 || columnId < 1)
        return nullptr;
    // With 2 columns, row 2 and column 2 give 2 * 2 + 2 - 1 = 5, the sixth model. Row 3 and column
    // 2 give 7, past the last entry, and the result is null.
    return models->getChildElement (row * columnsPerRow + columnId - 1);
}

// The table hands over ownership of the existing component, so each path either deletes it or
// returns it. A model cell is built anew each time because an item's row, column and model are
// fixed at construction.
juce::Component* ModelSelectorTableListBox::refreshComponentForCell (int row, int columnId, bool,
                                                                     juce::Component* existing)
{
    auto* child = childAt (row, columnId);
    if (child == nullptr)
    {
        delete existing;
        return nullptr;
    }
    const auto name = child->getStringAttribute ("name");
    if (guideImages.contains (name))
    {
        delete existing;
        return new ModelSelectorTableItem (*this, row, columnId, modelIndexFromName (name));
    }
    if (child->getNumAttributes() > 2)
    {
        delete existing;
        return new ModelSelectorTableDisclaimerItem (*this, row, columnId);
    }
    return existing;
}

void ModelSelectorTableListBox::cellClicked (int row, int columnId, const juce::MouseEvent&)
{
    clickCell (row, columnId);
}

void ModelSelectorTableListBox::clickCell (int row, int columnId)
{
    auto* child = childAt (row, columnId);
    // An empty cell or the disclaimer neither writes nor broadcasts, unlike a click on the
    // background.
    if (child == nullptr || child->getNumAttributes() >= 3)
        return;
    selectModel (child->getStringAttribute ("name"));
    // Change messages are delivered later from the message loop, so a listener does not run while
    // the clicked cell is still inside its mouseDown.
    sendChangeMessage();
}

void ModelSelectorTableListBox::backgroundClicked (const juce::MouseEvent&)
{
    sendChangeMessage();
}

void ModelSelectorTableListBox::selectModel (const juce::String& name)
{
    writeModel (*processor, modelParameterIndex, modelIndexFromName (name), true);
}

void ModelSelectorTableListBox::writeModel (Vantor::juce_ext::AudioApplication& application, int parameterIndex,
                                            int index, bool pickedInGrid)
{
    // The model, the program read back and its cabinets in one hold: a host's restore cannot land
    // between them and receive cabinets chosen from the program it replaced.
    const std::lock_guard<std::recursive_mutex> lock (application.getStateLock());
    if (auto* parameter = application.getParameters()[parameterIndex])
    {
        parameter->beginChangeGesture();
        // Aims at the middle of the model's sixth of the range, so small rounding cannot tip it
        // into a neighbour: index 2 gives 0.333 + 0.083 = 0.417, and 6 * 0.417 = 2.5 truncates
        // back to 2.
        parameter->setValueNotifyingHost ((float)index * (1.0f / 6.0f) + 1.0f / 12.0f);
        parameter->endChangeGesture();
    }
    const bool slotA = parameterIndex == slotAModelParameter;
    if (!isTrue (application.getProgramMetadata (Vantor::String (slotA ? slotALockKey : slotBLockKey))))
        return;
    // The cabinet follows the value the current program holds after the write, not the index
    // passed in; without a bank or a program the cabinets stay as they are.
    auto* bank = application.getProgramBankAggregator().getCurrentBank();
    auto* program = bank != nullptr ? bank->getCurrentProgram() : nullptr;
    if (program == nullptr)
        return;
    const float v = program->getParameterValue (parameterIndex);
    int n = (int)std::trunc (6.0f * v);
    // The top of the range belongs to the last model: a value of exactly 1.0 gives 6 and becomes
    // 5.
    if (n >= 6)
        n -= 1;
    // Values outside 0 to 1 still end on an existing model: -0.5 gives -3 and becomes 0.
    n = juce::jlimit (0, 5, n);
    // Slot A's grid pairs the sixth model with the first cabinet.
    const int cabinet = slotA && pickedInGrid && n == 5 ? 1 : n + 1;
    // Both cabinets of the slot get the same name; n = 2 gives "Cab 3".
    const Vantor::Variant name (Vantor::String ("Cab ") + Vantor::String (cabinet, "%i"));
    application.setProgramMetadataWithUndo (Vantor::String (slotA ? "InternalCabinetA" : "InternalCabinetB"), name);
    application.setProgramMetadataWithUndo (Vantor::String (slotA ? "InternalCabinetA2" : "InternalCabinetB2"), name);
}
