#pragma once

#include <string>

/** The online services' diagnostic lines, on the standard output, one whole line at a time from
    any thread. Never given a token, a key or an e-mail address. Not for the audio thread. */
void writeOnlineLogLine (const std::string& line);
