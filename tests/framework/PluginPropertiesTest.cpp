#include "framework/PluginProperties.h"
#include "core/platform/SpecialFolders.h"
#include "tests/core/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using Vantor::File;
using Vantor::String;

namespace
{
String documents()
{
    return File (String ("${documents}")).getPath();
}
} // namespace

TEST (PluginProperties, Identity)
{
    const PluginProperties& properties = PluginProperties::getInstance();
    EXPECT_EQ (&properties, &PluginProperties::getInstance());
    EXPECT_EQ (properties.getCode(), 0x43524146);
    EXPECT_EQ (properties.getName(), String ("CRV Sonmora - Ansel Fenwright"));
    EXPECT_EQ (properties.getDescription(), String ("CRV Sonmora - Ansel Fenwright"));
    EXPECT_EQ (properties.getVendor(), String ("Corvane"));
    EXPECT_EQ (properties.getIdentifier(), String ("com.corvane.crvsonmora-anselfenwright"));
    EXPECT_EQ (properties.getVersionNumber(), 2000);
    EXPECT_EQ (properties.getVersionString (true), String ("2.0.0.0"));
    EXPECT_EQ (properties.getTitle(), String ("CRV Sonmora - Ansel Fenwright v2.0.0 x86_64"));
    EXPECT_EQ (properties.getCompatibleVersion(), String ("2.0.0"));
    EXPECT_EQ (properties.getNumParameters(), 287);
    EXPECT_EQ (properties.getNumInputChannels(), 2);
    EXPECT_EQ (properties.getNumOutputChannels(), 2);
    EXPECT_FALSE (properties.getExtraFlag());
}

TEST (PluginProperties, ProductFolders)
{
    const PluginProperties& properties = PluginProperties::getInstance();
    const String product = documents() + "/CRV/Sonmora/Ansel Fenwright";

    EXPECT_EQ (properties.getBanksFolder().getPath(), product + "/Banks");
    EXPECT_EQ (properties.getUserManualFile().getPath(),
               product + "/Manual/CRV Sonmora - Ansel Fenwright - User Manual.pdf");
    EXPECT_EQ (properties.getGlobalMidiBindingsFile().getPath(), product + "/GlobalMidiBindings.rlmb");
    EXPECT_EQ (properties.getResourcesFolder().getFileName (true), String ("Resources"));
    EXPECT_EQ (properties.getResourceFileExtension(), String ("rsc"));
    EXPECT_EQ (properties.getGlobalMidiBindingsExtension(), String ("rlmb"));
    EXPECT_EQ (&properties.getBanksFolder(), &properties.getBanksFolder());
}

TEST (PluginProperties, ResourcesAreLookedForInEveryDataFolder)
{
    const VantorTest::TemporaryFolder tmp;
    const VantorTest::ScopedEnvironment dataHome ("XDG_DATA_HOME", (tmp / "data").c_str());
    const VantorTest::ScopedEnvironment dataDirs ("XDG_DATA_DIRS", (tmp / "a" + ":" + tmp / "b").c_str());
    const auto folders = PluginProperties::getInstance().getResourcesSearchFolders();

    // The build tree's share folder first when it has one (this binary lies in it), then the XDG data
    // folders.
    std::vector<std::string> expected;
    const auto share = Vantor::SpecialFolders::findShareFolder (
        std::filesystem::canonical ("/proc/self/exe").parent_path().string());
    if (!share.empty())
        expected.push_back (share);
    for (const char* folder : {"data", "a", "b"})
        expected.push_back (tmp / folder);
    ASSERT_EQ (folders.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (std::string (folders[i].getPath().toUTF8()), expected[i] + "/CRV/Sonmora/Ansel Fenwright/Resources");
}
