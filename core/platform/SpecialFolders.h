#pragma once

#include <string>
#include <vector>

namespace Vantor
{
/**
    Where this platform keeps the user's and the machine's special folders, as absolute UTF-8 paths.

    Each function reads the environment and the disk anew; an empty text means the folder cannot be
    found. Not for the audio thread.
*/
class SpecialFolders
{
public:
    /** $HOME, else the password database's home folder. */
    static std::string getHome();

    /** The XDG user folder of the key ("DOCUMENTS", "DESKTOP", "MUSIC", "VIDEOS", "PICTURES"): the
        environment variable XDG_<key>_DIR, else its line in user-dirs.dirs, else ~/<fallback>. */
    static std::string getUserDirectory (const std::string& key, const std::string& fallbackName);

    /** $XDG_CONFIG_HOME, else ~/.config. */
    static std::string getUserApplicationData();

    /** The "share" folder of the installation: the first <folder>/share that exists, walking up from
        the folder of the binary that holds this code (so a build tree runs in place), else the first
        XDG data folder. */
    static std::string getCommonApplicationData();
    /** Where machine-wide data is looked for, in order: the bundle of the binary that holds this code,
        the "share" folder above it, $XDG_DATA_HOME (else ~/.local/share), then each of $XDG_DATA_DIRS
        (else /usr/local/share and /usr/share). A product may be installed system-wide or per user, and
        a plug-in bundle copied alone finds its own files. */
    static std::vector<std::string> getCommonApplicationDataFolders();
    /** The first of those folders in which relativePath (starting with '/') exists; empty when none. */
    static std::string findCommonApplicationData (const std::string& relativePath);
    /** The folders of getCommonApplicationDataFolders for the binary at that path. */
    static std::vector<std::string> getDataFoldersOf (const std::string& binaryFile);
    /** The resources folder of the plug-in bundle that holds the binary: <name>.vst3/Contents/Resources
        or the <name>.lv2 folder itself; empty for a binary outside a bundle. */
    static std::string getBundleResourcesFolder (const std::string& binaryFile);
    /** The first <folder>/share from startFolder up to eight folders above it (a plug-in bundle in a
        build tree sits that deep); empty when none. */
    static std::string findShareFolder (const std::string& startFolder);

    /** $XDG_DATA_HOME, else ~/.local/share; created when missing and kept private to the user
        (mode 0700), since it holds signed-in state. Empty when it cannot be made private. */
    static std::string getPrivateDataHome();

    /** The folder programs are installed below. */
    static std::string getProgramsFolder();

    /** $TMPDIR, else /tmp, without a trailing separator. */
    static std::string getTemporaryFolder();

    /** The running process's executable (/proc/self/exe). */
    static std::string getExecutableFile();

    /** The binary (executable or shared library) that holds the code or data at the address. */
    static std::string getModuleFile (const void* address);
};
} // namespace Vantor
