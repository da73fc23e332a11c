#pragma once

#include "online/AccountProvider.h"
#include "online/ServiceClient.h"
#include "online/SharvanePluginInterface.h"

#include <memory>
#include <mutex>
#include <thread>

/**
    Keeps the process's ServiceSession signed in with the provider's current account, and keeps
    the session in an encrypted private file so that a later start with the same account and
    product version needs no request.

    One instance per process (getInstance), held through shared pointers. Creation reads the
    stored session on the calling thread and runs the first account check on a thread of its own,
    so that no caller waits for the network; the destructor joins that thread (bounded by the
    request time-out). ensureLoggedIn runs on that thread, on the upload thread and on the thread
    that delivers account events, serialised by the manager's mutex. Lock order: the instance
    mutex, the manager's mutex, the session's lock. Never on the audio thread.
*/
class AutoLoginManager : public AccountProvider::Listener
{
public:
    static std::shared_ptr<AutoLoginManager> getInstance (SharvanePluginInterface& plugin);

    ~AutoLoginManager() override;

    void ensureLoggedIn (bool skipExpiryCheck);
    void onAccountEvent (int event, const std::string& text) override;

    void loadSession();
    void saveSession();

    /** Blocks until the first account check has finished. */
    void waitForFirstCheck();

    const ServiceClient& getClient() const noexcept { return client; }

private:
    explicit AutoLoginManager (SharvanePluginInterface& plugin);

    std::string sessionFilePath() const;

    ServiceClient client;
    std::mutex mutex;
    AccountProvider* provider;
    std::mutex firstCheckLock;
    std::thread firstCheck;
};
