#include "gui/views/MissingArchivesNotice.h"

#include "framework/PluginProperties.h"
#include "framework/juce_ext/JuceStrings.h"
#include "gui/PluginResourceLoader.h"
#include "gui/RigloftLookAndFeel.h"

namespace
{
constexpr float designWidth = 1600.0f;
constexpr float panelWidth = 1040.0f;
constexpr float padding = 28.0f;
const juce::Colour panelColour (0xf21e2024);
const juce::Colour accent (0xffffb000);
const juce::Colour ink (0xffdfe2e6);
} // namespace

MissingArchivesNotice::MissingArchivesNotice()
{
    setInterceptsMouseClicks (false, false);
    setAlwaysOnTop (true);
    heading = "The editor's pictures were not found";
    message = "The picture archives (Commons.rsc and the others) are in none of these folders:\n";
    for (const auto& folder : PluginProperties::getInstance().getResourcesSearchFolders())
        message << "    " << Vantor::juce_ext::toJuceString (folder.getPath()) << "\n";
    message << "\nThe user manual's \"Installing\" section says where they go: \"cmake --install build\" puts them in "
               "<prefix>/share/CRV/Sonmora/Ansel Fenwright/Resources for every user, \"bash tools/install-user.sh\" in "
               "~/.local/share (or $XDG_DATA_HOME) for you alone. Every control works meanwhile, without its picture.";
    setTitle (heading);
    setDescription (message);
    setVisible (!PluginResourceLoader::isArchiveFound ("Commons"));
}

juce::TextLayout MissingArchivesNotice::layOut (float width, float scale) const
{
    juce::AttributedString text;
    text.setWordWrap (juce::AttributedString::byWord);
    text.append (heading + "\n\n", juce::Font (RigloftLookAndFeel::getSemiBoldTypeface()).withHeight (22.0f * scale),
                 accent);
    text.append (message, juce::Font (RigloftLookAndFeel::getRegularTypeface()).withHeight (16.0f * scale), ink);
    juce::TextLayout layout;
    layout.createLayout (text, width);
    return layout;
}

void MissingArchivesNotice::parentSizeChanged()
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;
    const float scale = (float)parent->getWidth() / designWidth;
    const float width = panelWidth * scale;
    const float height = layOut (width - 2.0f * padding * scale, scale).getHeight() + 2.0f * padding * scale;
    setBounds (juce::Rectangle<int> ((int)std::ceil (width), (int)std::ceil (height)).withCentre (parent->getLocalBounds().getCentre()));
}

void MissingArchivesNotice::paint (juce::Graphics& g)
{
    const float scale = getParentComponent() != nullptr ? (float)getParentComponent()->getWidth() / designWidth : 1.0f;
    const auto area = getLocalBounds().toFloat();
    g.setColour (panelColour);
    g.fillRoundedRectangle (area, 10.0f * scale);
    g.setColour (accent);
    g.drawRoundedRectangle (area.reduced (1.5f * scale), 10.0f * scale, 2.0f * scale);
    layOut (area.getWidth() - 2.0f * padding * scale, scale).draw (g, area.reduced (padding * scale));
}
