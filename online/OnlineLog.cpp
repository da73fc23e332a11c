#include "online/OnlineLog.h"

#include <cstdio>
#include <mutex>

void writeOnlineLogLine (const std::string& line)
{
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard (lock);
    std::fwrite (line.data(), 1, line.size(), stdout);
    std::fputc ('\n', stdout);
    std::fflush (stdout);
}
