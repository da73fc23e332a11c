#include "gui/views/MissingArchivesNotice.h"

#include "framework/PluginProperties.h"
#include "framework/juce_ext/JuceStrings.h"
#include "tests/gui/GuiTestEnvironment.h"

// The build tree holds the archives, so the notice stays hidden here; the installed product's test
// shows it with the archives moved away.
TEST (MissingArchivesNotice, StaysHiddenWhileTheArchivesAreFoundAndNamesWhereItLooked)
{
    juce::Component editor;
    MissingArchivesNotice notice;
    editor.addChildComponent (notice);
    editor.setSize (1200, 675);
    EXPECT_FALSE (notice.isVisible());

    for (const auto& folder : PluginProperties::getInstance().getResourcesSearchFolders())
        EXPECT_TRUE (notice.getMessage().contains (Vantor::juce_ext::toJuceString (folder.getPath())));
    EXPECT_TRUE (notice.getMessage().contains ("\"Installing\""));

    // Over the middle of the editor, at its scale, clear of its edges.
    EXPECT_EQ (notice.getBounds().getCentre(), editor.getLocalBounds().getCentre());
    EXPECT_EQ (notice.getWidth(), 780);
    EXPECT_TRUE (editor.getLocalBounds().reduced (40).contains (notice.getBounds()));
    bool clicks = true, childClicks = true;
    notice.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);

    notice.setVisible (true);
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    const auto file = VantorTest::screenshotFolder().getChildFile ("missing-archives-notice.png");
    VantorTest::screenshotFolder().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
