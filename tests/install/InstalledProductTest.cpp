// The product as both install forms leave it (tests/install/installed-forms.sh puts them below
// VANTOR_INSTALL_ROOT): every file where it belongs and nothing else, no debug information, a valid
// desktop entry, and the plug-ins loaded from their installed folders as a host loads them, drawing
// their pictures; with the archives moved away, the editor says where it looked.

#include "tests/install/ScreenGrab.h"
#include "tests/support/PluginLoading.h"
#include "tests/support/RemovedAtExit.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <unistd.h>
#include <vector>

namespace
{
const juce::String productName ("CRV Sonmora - Ansel Fenwright");
const juce::String desktopId ("com.corvane.crvsonmora-anselfenwright");
const juce::String lv2Uri (VANTOR_PRODUCT_LV2_URI);

juce::File installRoot()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("VANTOR_INSTALL_ROOT", "/nonexistent"));
}

// Where one install form puts each part.
struct Form
{
    juce::String name;
    juce::File bin, vst3, lv2, data, manifest;
};

Form formNamed (const juce::String& name)
{
    const auto root = installRoot();
    if (name == "system")
    {
        const auto prefix = root.getChildFile ("system");
        return {name, prefix.getChildFile ("bin"), prefix.getChildFile ("lib/vst3"), prefix.getChildFile ("lib/lv2"),
                prefix.getChildFile ("share"), root.getChildFile ("system-manifest.txt")};
    }
    const auto home = root.getChildFile ("home");
    return {name, home.getChildFile (".local/bin"), home.getChildFile (".vst3"), home.getChildFile (".lv2"),
            root.getChildFile ("data"), root.getChildFile ("user-manifest.txt")};
}

juce::File vst3Bundle (const Form& form)
{
    return form.vst3.getChildFile (productName + ".vst3");
}

juce::File lv2Bundle (const Form& form)
{
    return form.lv2.getChildFile (productName + ".lv2");
}

juce::Array<juce::File> filesBelow (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no);
}

// Every file the form installs, with the build tree's file it is made from (none for the files the
// install writes itself).
std::map<juce::String, juce::File> expectedFiles (const Form& form)
{
    std::map<juce::String, juce::File> files;
    const juce::File builtVst3 (VANTOR_PRODUCT_VST3_BINARY);
    files[vst3Bundle (form).getChildFile ("Contents").getChildFile (builtVst3.getParentDirectory().getFileName())
              .getChildFile (builtVst3.getFileName()).getFullPathName()] = builtVst3;
    for (const auto& file : filesBelow (juce::File (VANTOR_PRODUCT_LV2_BUNDLE)))
        files[lv2Bundle (form).getChildFile (file.getFileName()).getFullPathName()] = file;
    files[form.bin.getChildFile (productName).getFullPathName()] = juce::File (VANTOR_PRODUCT_STANDALONE);
    // The build tree's share folder: the archives, the manual and the icons.
    const juce::File share (VANTOR_BUILD_SHARE);
    for (const auto& file : filesBelow (share))
        files[form.data.getChildFile (file.getRelativePathFrom (share)).getFullPathName()] = file;
    files[form.data.getChildFile ("applications/" + desktopId + ".desktop").getFullPathName()] = juce::File();
    if (form.name == "user")
        files[form.data.getChildFile ("CRV/Sonmora/Ansel Fenwright/install-manifest.txt").getFullPathName()] =
            juce::File();
    return files;
}

bool isElf (const juce::File& file)
{
    juce::FileInputStream in (file);
    char magic[4] = {};
    return in.openedOk() && in.read (magic, 4) == 4 && std::memcmp (magic, "\x7f" "ELF", 4) == 0;
}

juce::String run (const juce::StringArray& command, int* exitCode = nullptr)
{
    juce::ChildProcess process;
    if (!process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return "cannot start " + command[0];
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (30000);
    if (exitCode != nullptr)
        *exitCode = (int)process.getExitCode();
    return output;
}

class InstalledFiles : public ::testing::TestWithParam<const char*>
{
protected:
    Form form = formNamed (GetParam());
};

TEST_P (InstalledFiles, HoldEveryFileOfTheBuildAndNothingElse)
{
    const auto expected = expectedFiles (form);
    for (const auto& [path, source] : expected)
    {
        const juce::File installed (path);
        ASSERT_TRUE (installed.existsAsFile()) << path;
        if (source == juce::File())
            continue;
        if (isElf (source))
        {
            EXPECT_TRUE (isElf (installed)) << path;
            EXPECT_EQ (::access (path.toRawUTF8(), X_OK), 0) << path;
            EXPECT_LT (installed.getSize(), source.getSize()) << path;
        }
        else
        {
            EXPECT_TRUE (installed.hasIdenticalContentTo (source)) << path;
        }
    }

    // The manifest that undoes the install lists exactly these; below the install's own folders lies
    // nothing else (the per-user data folder also holds what the program keeps there itself).
    juce::StringArray manifest;
    form.manifest.readLines (manifest);
    manifest.removeEmptyStrings();
    std::set<juce::String> listed (manifest.begin(), manifest.end()), wanted;
    for (const auto& entry : expected)
        wanted.insert (entry.first);
    EXPECT_EQ (listed, wanted);

    const auto own = form.name == "system" ? installRoot().getChildFile ("system") : installRoot().getChildFile ("home");
    for (const auto& file : filesBelow (own))
        EXPECT_EQ (expected.count (file.getFullPathName()), 1u) << file.getFullPathName();
}

TEST_P (InstalledFiles, BinariesCarryNoDebugInformation)
{
    int binaries = 0;
    for (const auto& [path, source] : expectedFiles (form))
        if (isElf (juce::File (path)))
        {
            ++binaries;
            int exitCode = -1;
            const auto sections = run ({"readelf", "--section-headers", "--wide", path}, &exitCode);
            EXPECT_EQ (exitCode, 0) << sections;
            EXPECT_FALSE (sections.contains (".debug_") || sections.contains (".zdebug")) << path;
        }
    EXPECT_EQ (binaries, 3); // the VST3, the LV2 and the standalone program
}

TEST_P (InstalledFiles, TheDesktopEntryStartsTheInstalledProgram)
{
    const auto entry = form.data.getChildFile ("applications/" + desktopId + ".desktop");
    int exitCode = -1;
    const auto verdict = run ({"desktop-file-validate", entry.getFullPathName()}, &exitCode);
    EXPECT_EQ (exitCode, 0) << verdict;

    juce::StringArray lines;
    entry.readLines (lines);
    const auto program = form.bin.getChildFile (productName);
    EXPECT_TRUE (lines.contains ("Exec=\"" + program.getFullPathName() + "\"")) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines.contains ("Icon=" + desktopId));
    for (int size : {16, 32, 48, 64, 128, 256})
    {
        const auto icon = juce::ImageFileFormat::loadFrom (form.data.getChildFile (
            "icons/hicolor/" + juce::String (size) + "x" + juce::String (size) + "/apps/" + desktopId + ".png"));
        EXPECT_EQ (icon.getWidth(), size);
        EXPECT_EQ (icon.getHeight(), size);
    }
}

std::string plainName (const ::testing::TestParamInfo<const char*>& info)
{
    return info.param;
}

INSTANTIATE_TEST_SUITE_P (Forms, InstalledFiles, ::testing::Values ("system", "user"), plainName);

// The share of the area that is neither of its two commonest colours: a picture covers most of its
// area with shades, while a plain fill (with a flat panel over it, and text) leaves little.
double pictureShare (const juce::Image& image, juce::Rectangle<int> area)
{
    std::map<juce::uint32, int> counts;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[image.getPixelAt (x, y).getARGB()];
    std::vector<int> sorted;
    for (const auto& entry : counts)
        sorted.push_back (entry.second);
    std::sort (sorted.begin(), sorted.end(), std::greater<int>());
    const int plain = sorted.empty() ? 0 : sorted[0] + (sorted.size() > 1 ? sorted[1] : 0);
    return area.isEmpty() ? 0.0 : 1.0 - (double)plain / (double)(area.getWidth() * area.getHeight());
}

// Pixels of the notice's amber (heading and frame).
int amberPixelsIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            count += c.getRed() > 200 && c.getGreen() > 140 && c.getGreen() < 210 && c.getBlue() < 80 ? 1 : 0;
        }
    return count;
}

// The middle of the editor, where the page's panel lies, and a strip at its left beside the notice.
juce::Rectangle<int> middleOf (const juce::Image& image)
{
    return image.getBounds().getProportion (juce::Rectangle<float> (0.2f, 0.3f, 0.6f, 0.35f));
}

juce::Rectangle<int> leftStripOf (const juce::Image& image)
{
    return image.getBounds().getProportion (juce::Rectangle<float> (0.02f, 0.3f, 0.1f, 0.35f));
}

// One process per case (CTest runs each alone): the plug-in reads its environment once.
class InstalledPluginTest : public ::testing::Test
{
protected:
    // A private home for the documents the plug-in writes. The data home is the per-user install's,
    // or an empty one of the home's own.
    void prepare (bool userDataHome)
    {
        ASSERT_TRUE (installRoot().isDirectory()) << "run the install fixture first (ctest -R install)";
        home = installRoot().getChildFile ("run-" + juce::String (getpid()));
        removed = std::make_unique<VantorTest::RemovedAtExit> (home);
        home.getChildFile ("Documents").createDirectory();
        home.getChildFile ("none").createDirectory();
        const auto dataHome = userDataHome ? formNamed ("user").data : home.getChildFile ("data");
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
        // No system data folder: what is found comes from the installed forms alone.
        setenv ("XDG_DATA_DIRS", home.getChildFile ("none").getFullPathName().toRawUTF8(), 1);
        // The editor at its full size (1600 x 900) fits this display.
        ASSERT_TRUE (VantorTest::ensureDisplay ("1920x1200x24"));
        initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override
    {
        editor.reset();
        instance.reset();
        found.format.reset();
        initialiser.reset();
    }

    void load (const juce::String& kind, const juce::File& bundle)
    {
        found = VantorTest::findPlugin (kind, bundle, lv2Uri);
        ASSERT_EQ (found.description.name, productName) << bundle.getFullPathName();
        if (kind == "VST3")
        {
            EXPECT_EQ (juce::File (found.description.fileOrIdentifier), bundle);
        }
        juce::String error;
        instance = found.format->createInstanceFromDescription (found.description, 48000.0, 256, error);
        ASSERT_NE (instance, nullptr) << error;
        editor = VantorTest::showEditor (*instance);
        ASSERT_NE (editor, nullptr);
    }

    // The editor as the display shows it, once drawn looks true or after ten seconds. JUCE's LV2 host
    // can leave the window it embeds the plug-in's in at 1 x 1 when that maps before it is sized;
    // the host's next layout sizes it, as a window manager's first configure would: every two
    // seconds the host window is laid out again.
    juce::Image shownEditor (const std::function<bool (const juce::Image&)>& drawn)
    {
        juce::Image shot;
        for (int i = 1; i <= 100; ++i)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
            shot = VantorTest::grabScreen (editor->getScreenBounds());
            if (shot.isValid() && drawn (shot))
                break;
            if (i % 20 == 0)
            {
                const auto size = editor->getBounds();
                editor->setBounds (size.withHeight (size.getHeight() - 1));
                editor->setBounds (size);
            }
        }
        return shot;
    }

    static void save (const juce::Image& shot, const juce::String& name)
    {
        const juce::File folder (VANTOR_SCREENSHOT_DIR);
        folder.createDirectory();
        const auto file = folder.getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, out));
    }

    juce::File home;
    std::unique_ptr<VantorTest::RemovedAtExit> removed;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    VantorTest::FoundPlugin found;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

class InstalledPlugin : public InstalledPluginTest, public ::testing::WithParamInterface<std::tuple<const char*, const char*>>
{
};

TEST_P (InstalledPlugin, DrawsItsPictures)
{
    const auto form = formNamed (std::get<0> (GetParam()));
    const juce::String kind (std::get<1> (GetParam()));
    // The system form finds its share folder above the bundle; the per-user form its XDG data home.
    prepare (form.name == "user");
    load (kind, kind == "VST3" ? vst3Bundle (form) : lv2Bundle (form));
    if (HasFatalFailure())
        return;

    const auto shot = shownEditor ([] (const juce::Image& image) { return pictureShare (image, middleOf (image)) > 0.5; });
    ASSERT_TRUE (shot.isValid());
    save (shot, "installed-" + juce::String (form.name == "user" ? "" : "system-") + kind.toLowerCase() + ".png");
    // The amplifier panel's area shows a picture, not the plain background.
    EXPECT_GT (pictureShare (shot, middleOf (shot)), 0.5);
}

INSTANTIATE_TEST_SUITE_P (FormsAndFormats, InstalledPlugin,
                          ::testing::Combine (::testing::Values ("system", "user"), ::testing::Values ("VST3", "LV2")),
                          [] (const auto& info)
                          { return std::string (std::get<0> (info.param)) + "_" + std::get<1> (info.param); });

class MissingArchives : public InstalledPluginTest, public ::testing::WithParamInterface<const char*>
{
};

// The per-user bundles alone in a home whose data folders hold no archives: the archives moved away.
TEST_P (MissingArchives, TheEditorSaysWhereItLookedAndTheProcessorRuns)
{
    const juce::String kind (GetParam());
    const auto user = formNamed ("user");
    prepare (false);
    const auto bundle = kind == "VST3" ? vst3Bundle (user) : lv2Bundle (user);
    const auto moved = home.getChildFile (kind == "VST3" ? ".vst3" : ".lv2").getChildFile (bundle.getFileName());
    ASSERT_TRUE (bundle.copyDirectoryTo (moved));
    load (kind, moved);
    if (HasFatalFailure())
        return;

    const auto shot = shownEditor ([] (const juce::Image& image) { return amberPixelsIn (image, middleOf (image)) > 200; });
    ASSERT_TRUE (shot.isValid());
    save (shot, "installed-missing-archives-" + kind.toLowerCase() + ".png");
    EXPECT_GT (amberPixelsIn (shot, middleOf (shot)), 200);
    // Beside the notice no picture was drawn.
    EXPECT_LT (pictureShare (shot, leftStripOf (shot)), 0.05);
    EXPECT_LT (pictureShare (shot, middleOf (shot)), 0.3);

    // The processor runs as ever.
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    instance->prepareToPlay (48000.0, 256);
    for (int block = 0; block < 8; ++block)
    {
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, 0.1f * std::sin ((float)(block * 256 + i) * 0.0144f));
        instance->processBlock (buffer, midi);
    }
    EXPECT_GT (buffer.getMagnitude (0, 0, 256), 1.0e-3f);
    EXPECT_TRUE (std::isfinite (buffer.getRMSLevel (0, 0, 256)));
}

INSTANTIATE_TEST_SUITE_P (Formats, MissingArchives, ::testing::Values ("VST3", "LV2"), plainName);
} // namespace
