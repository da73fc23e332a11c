#include "online/OnlineSettings.h"

#include <mutex>

#ifndef VANTOR_SERVICE_URL
#define VANTOR_SERVICE_URL ""
#endif
#ifndef VANTOR_ALTERNATIVE_SERVICE_URL
#define VANTOR_ALTERNATIVE_SERVICE_URL ""
#endif
#ifndef VANTOR_SESSION_FILE_KEY
#define VANTOR_SESSION_FILE_KEY ""
#endif
#ifndef VANTOR_REPORT_DATABASE_KEY
#define VANTOR_REPORT_DATABASE_KEY ""
#endif

namespace
{
struct Store
{
    std::mutex lock;
    OnlineSettings settings = OnlineSettings::fromBuild();
};

Store& store()
{
    static Store instance;
    return instance;
}
} // namespace

OnlineSettings OnlineSettings::fromBuild()
{
    return { VANTOR_SERVICE_URL, VANTOR_ALTERNATIVE_SERVICE_URL, VANTOR_SESSION_FILE_KEY, VANTOR_REPORT_DATABASE_KEY };
}

OnlineSettings OnlineSettings::get()
{
    auto& s = store();
    const std::lock_guard<std::mutex> guard (s.lock);
    return s.settings;
}

void OnlineSettings::set (const OnlineSettings& settings)
{
    auto& s = store();
    const std::lock_guard<std::mutex> guard (s.lock);
    s.settings = settings;
}
