#include "online/ProfileImageCache.h"

namespace
{
juce::SpinLock userLock;
ProfileImageCache* shared = nullptr;
int users = 0;
} // namespace

ProfileImageCache::~ProfileImageCache() = default;

ProfileImageCache* ProfileImageCache::join()
{
    const juce::SpinLock::ScopedLockType guard (userLock);
    if (users++ == 0)
    {
        delete shared;
        shared = new ProfileImageCache();
    }
    return shared;
}

void ProfileImageCache::leave()
{
    const juce::SpinLock::ScopedLockType guard (userLock);
    if (users > 0 && --users == 0)
    {
        delete shared;
        shared = nullptr;
    }
}

void ProfileImageCache::finished (juce::URL::DownloadTask* task, bool success)
{
    std::string key;
    {
        const std::lock_guard<std::mutex> guard (lock);
        for (const auto& [k, t] : pending)
            if (t.get() == task)
                key = k;
    }
    if (key.empty())
        return;
    if (success)
        sendActionMessage (juce::String::fromUTF8 (key.c_str()));
    juce::MessageManager::callAsync ([this, key] {
        const std::lock_guard<std::mutex> guard (lock);
        pending.erase (key);
    });
}
