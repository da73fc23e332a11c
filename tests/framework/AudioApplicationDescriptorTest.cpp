#include "framework/AudioApplicationDescriptor.h"

#include <gtest/gtest.h>

#include <filesystem>

using Vantor::AudioApplicationDescriptor;
using Vantor::File;
using Vantor::String;

TEST (AudioApplicationDescriptor, Defaults)
{
    const AudioApplicationDescriptor descriptor;
    EXPECT_EQ (descriptor.getNumInputChannels(), 2);
    EXPECT_EQ (descriptor.getNumOutputChannels(), 2);
    EXPECT_FALSE (descriptor.getExtraFlag());
    EXPECT_EQ (descriptor.getProgramFileExtension(), String ("json"));
}

TEST (AudioApplicationDescriptor, BanksFolderOverrideOnlyWhileItExists)
{
    AudioApplicationDescriptor descriptor;
    descriptor.setVendor ("Test Vendor");
    descriptor.setName ("Test App");

    const String expectedDefault = File (String ("${documents}/Test Vendor/Test App/Banks")).getPath();
    EXPECT_EQ (descriptor.getBanksFolder().getPath(), expectedDefault);

    // the default is fixed by the first descriptor asked
    descriptor.setName ("Renamed");
    EXPECT_EQ (descriptor.getBanksFolder().getPath(), expectedDefault);

    const auto folder = std::filesystem::temp_directory_path() / "vantor-banks-override-test";
    std::filesystem::create_directories (folder);
    descriptor.setBanksFolder (File (String (folder.string().c_str())));
    EXPECT_EQ (descriptor.getBanksFolder().getPath(), String (folder.string().c_str()));

    std::filesystem::remove_all (folder);
    EXPECT_EQ (descriptor.getBanksFolder().getPath(), expectedDefault);
}
