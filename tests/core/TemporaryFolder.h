/*
 * Helpers that change something outside the test in their constructor and undo it in their
 * destructor: a folder on disk, an environment variable or the working directory. Being scoped,
 * they clean up even when a failed assertion leaves the test early.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace VantorTest
{
// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantor-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, hence the writable string. The canonical
        // form resolves symbolic links, so it can be compared with resolved paths.
        if (::mkdtemp (pattern.data()) != nullptr)
            path = std::filesystem::canonical (pattern).string();
    }

    ~TemporaryFolder()
    {
        // Taking an error code keeps these calls from throwing file system errors out of a
        // destructor.
        std::error_code ignored;
        // A test may have taken away rights on the folder, which would stop its contents from
        // being removed.
        std::filesystem::permissions (path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                      ignored);
        std::filesystem::remove_all (path, ignored);
    }

    // A copy would remove the same folder a second time.
    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    std::string operator/ (const std::string& relative) const { return path + "/" + relative; }

    static void writeFile (const std::string& file, const std::string& bytes)
    {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // on return.
        std::ofstream (file, std::ios::binary) << bytes;
    }

    static std::string readFile (const std::string& file)
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in (file, std::ios::binary);
        return std::string (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
    }

    std::string path;
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnvironment
{
public:
    ScopedEnvironment (const char* variableName, const char* value) : name (variableName)
    {
        // The old value is copied before the change, as setenv may invalidate the pointer.
        if (const char* old = std::getenv (name.c_str()); old != nullptr)
            previous = old, hadValue = true;
        // A null value removes the variable for the scope.
        if (value == nullptr)
            ::unsetenv (name.c_str());
        else
            ::setenv (name.c_str(), value, 1);
    }

    ~ScopedEnvironment()
    {
        if (hadValue)
            ::setenv (name.c_str(), previous.c_str(), 1);
        else
            ::unsetenv (name.c_str());
    }

    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

private:
    std::string name, previous;
    // Tells a variable that was unset from one that was empty.
    bool hadValue = false;
};

// Runs with the working directory set to a folder, and restores it.
class ScopedWorkingDirectory
{
public:
    explicit ScopedWorkingDirectory (const std::string& folder) : previous (std::filesystem::current_path())
    {
        std::filesystem::current_path (folder);
    }
    ~ScopedWorkingDirectory() { std::filesystem::current_path (previous); }

private:
    std::filesystem::path previous;
};
} // namespace VantorTest
