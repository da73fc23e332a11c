#pragma once

#include <string>

/**
    The deployment settings of the online client: the two service addresses and the two keys.

    None of them is a literal of the source tree: the build provides them (CMake cache variables
    VANTOR_SERVICE_URL, VANTOR_ALTERNATIVE_SERVICE_URL, VANTOR_SESSION_FILE_KEY,
    VANTOR_REPORT_DATABASE_KEY), and tests set their own with set(). An empty key turns its store
    off: without sessionFileKey no session is stored, without reportDatabaseKey no usage database
    is opened. Read and set from any thread (a copy is returned under a lock); never from the
    audio thread.
*/
struct OnlineSettings
{

    std::string defaultServiceUrl;
    std::string alternativeServiceUrl;
    /** 16 bytes (shorter texts are zero-filled by the cipher). */
    std::string sessionFileKey;
    /** 64 lowercase hexadecimal characters, handed to the cipher as a 64-byte passphrase. */
    std::string reportDatabaseKey;

    static OnlineSettings get();
    static void set (const OnlineSettings& settings);
    /** What the build provides. */
    static OnlineSettings fromBuild();
};

