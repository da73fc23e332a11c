#pragma once

#include <optional>
#include <string>
#include <vector>

/**
    The stored session's file form: the text "token|e-mail|version|username", padded by PKCS#7 and
    encrypted block by block with AES-128 under the session-file key, and the private file that
    holds it (mode 0600, in a folder of mode 0700, replaced atomically).

    No JUCE here, so the reader can be fuzzed on its own. Never on the audio thread.
*/
class SessionFile
{
public:
    /** Files longer than this are not a session of ours. */
    static constexpr long long maxFileSize = 64 * 1024;

    static std::string encrypt (const std::string& plainText, const std::string& key);
    /** The plain text; none for an empty file, a length that is not a multiple of 16, or a
        padding that does not check out (another key, a damaged file). */
    static std::optional<std::string> decrypt (const std::string& stored, const std::string& key);

    /** The pieces between the "|"s (empty pieces count); none when there is no "|". */
    static std::optional<std::vector<std::string>> split (const std::string& plainText);

    /** The whole file, none when it is missing, not a file or too long. */
    static std::optional<std::string> readFile (const std::string& path);

    /** Writes through a temporary file beside it and renames it over; creates the missing
        folders below the private data folder with mode 0700. An error text, empty on success. */
    static std::string writePrivateFile (const std::string& path, const std::string& bytes);

    /** Creates the folder and its missing parents with mode 0700, and makes the folder itself 0700. */
    static bool ensurePrivateFolder (const std::string& folder);

    static bool removeFile (const std::string& path);
};
