#include "online/SharvanePluginImpl.h"

#include "online/OnlineSettings.h"
#include "tests/online/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace
{
class SharvanePluginImplTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = OnlineSettings::get();
        OnlineSettings::set ({ "https://default.example", "https://alternative.example", "", "" });
        for (const char* name : { "XDG_DOCUMENTS_DIR", "XDG_DATA_HOME" })
        {
            const char* value = std::getenv (name);
            savedEnvironment.push_back (value != nullptr ? value : "");
        }
        ::setenv ("XDG_DOCUMENTS_DIR", documents.get().getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_DATA_HOME", data.get().getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        OnlineSettings::set (saved);
        const char* names[] = { "XDG_DOCUMENTS_DIR", "XDG_DATA_HOME" };
        for (int i = 0; i < 2; ++i)
            if (savedEnvironment[(size_t) i].empty())
                ::unsetenv (names[i]);
            else
                ::setenv (names[i], savedEnvironment[(size_t) i].c_str(), 1);
    }

    juce::File overrideFile() const
    {
        return documents.get().getChildFile ("CRV/Sonmora/Ansel Fenwright/sharvane_service_url.txt");
    }

    OnlineSettings saved;
    std::vector<std::string> savedEnvironment;
    OnlineTest::TemporaryFolder documents, data;
};
} // namespace

TEST_F (SharvanePluginImplTest, TheOverrideFileChoosesTheAddressWhenItIsASafeWebAddress)
{
    EXPECT_EQ (getServiceBaseUrl(), "https://default.example");
    struct Case
    {
        const char* text;
        const char* address;
    };
    const Case cases[] = {
        { "https://staging.example", "https://staging.example" },
        { "https://staging.example\n", "https://staging.example\n" },
        { "http://127.0.0.1:8080", "http://127.0.0.1:8080" },
        { "", "https://alternative.example" },
        { "staginghost:8080", "https://alternative.example" },
        { "http://staging.example", "https://alternative.example" },
        { "ftp://staging.example", "https://alternative.example" },
        { "staging.example", "https://alternative.example" },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (overrideFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (overrideFile().replaceWithText (c.text, false, false, "\n"));
        EXPECT_EQ (getServiceBaseUrl(), c.address) << c.text;
    }
}

TEST_F (SharvanePluginImplTest, SessionAndDatabaseLieInThePrivateDataFolder)
{
    SharvanePluginImpl plugin (nullptr);
    const auto c = plugin.makeServiceConfiguration();
    const juce::String folder = data.get().getFullPathName() + "/CRV/Sonmora/Ansel Fenwright";
    EXPECT_EQ (c.sessionFile, folder + "/.qx");
    EXPECT_EQ (c.reportDatabase, folder + "/.dbqx");
    EXPECT_EQ (c.imageCacheFolder, folder + "/img_cache");
    EXPECT_EQ (c.productType, "sonmora_ansel_fenwright");
    EXPECT_EQ (c.productVersion, "2.0.0");
    EXPECT_EQ (c.getEndpoint (ServiceConfiguration::loginV2), "https://default.example/v1/login_v2");
    EXPECT_EQ (plugin.getAccountProvider(), &AccountProvider::getInstance());

    struct stat info {};
    ASSERT_EQ (::stat (data.get().getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0700u);
}
