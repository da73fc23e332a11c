#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <string>
#include <unistd.h>

namespace VantorTest
{
// The name of a locale whose decimal point is a comma: an installed one, or one compiled with
// localedef into a temporary folder that LOCPATH then names (removed at exit). Empty when neither is
// possible.
// The folder is built before LOCPATH points at it: glibc remembers a locale it did not find.
inline std::string commaLocaleName()
{
    static const std::string name = []() -> std::string
    {
        for (const char* candidate : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (locale_t loc = newlocale (LC_ALL_MASK, candidate, (locale_t)0))
            {
                freelocale (loc);
                return candidate;
            }
        static const auto folder =
            std::filesystem::temp_directory_path() / ("vantor-locale-" + std::to_string (getpid()));
        std::error_code ignored;
        std::filesystem::create_directories (folder, ignored);
        std::atexit (
            []
            {
                std::error_code failed;
                std::filesystem::remove_all (folder, failed);
            });
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system (command.c_str()) != 0)
            return {};
        setenv ("LOCPATH", folder.c_str(), 1);
        if (locale_t loc = newlocale (LC_ALL_MASK, "de_DE.UTF-8", (locale_t)0))
        {
            freelocale (loc);
            return "de_DE.UTF-8";
        }
        return {};
    }();
    return name;
}
} // namespace VantorTest
