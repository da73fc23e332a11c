#pragma once

#include <juce_events/juce_events.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

/**
    The process's cache of profile images, shared by every service manager: it tells its
    listeners the key of each image whose download finished well, and forgets the download on the
    message thread. Nothing in this program starts a download yet, so it stays empty.
*/
class ProfileImageCache : public juce::ActionBroadcaster, public juce::URL::DownloadTaskListener
{
public:
    ProfileImageCache() = default;
    ~ProfileImageCache() override;

    void finished (juce::URL::DownloadTask* task, bool success) override;

    /** Joins the shared cache (the first user makes it); leave() deletes it with the last. */
    static ProfileImageCache* join();
    static void leave();

private:
    std::mutex lock;
    std::unordered_map<std::string, juce::File> images;
    std::unordered_map<std::string, std::unique_ptr<juce::URL::DownloadTask>> pending;
};
