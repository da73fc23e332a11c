#include "online/AccountProvider.h"

#include <algorithm>
#include <cstring>

AccountProvider::Listener::~Listener()
{
    if (auto* provider = registeredWith.load())
        provider->removeListener (this);
}

AccountProvider::AccountProvider()
{
    publishEmail ({});
}

AccountProvider::~AccountProvider()
{
    for (auto* listener : listeners)
        listener->registeredWith = nullptr;
}

AccountProvider& AccountProvider::getInstance()
{
    static AccountProvider instance;
    return instance;
}

std::string AccountProvider::getEmail() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return email;
}

std::string AccountProvider::getAccessToken() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return accessToken;
}

std::string AccountProvider::signInAgain (bool interactive)
{
    SignInAgainFunction function;
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (email.empty())
            return "No account is signed in.";
        function = signInAgainFunction;
    }
    if (!function)
        return "The account cannot be signed in again.";

    std::string freshToken;
    std::string error = function (interactive, freshToken);
    if (!error.empty())
        return error;
    {
        const std::lock_guard<std::mutex> guard (lock);
        accessToken = std::move (freshToken);
    }
    // No event: the caller is inside its own account check and must not be called back.
    return {};
}

void AccountProvider::addListener (Listener* listener)
{
    const std::lock_guard<std::mutex> guard (lock);
    if (std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
    {
        listeners.push_back (listener);
        listener->registeredWith = this;
    }
}

void AccountProvider::removeListener (Listener* listener)
{
    // Waits for a notification under way on another thread, so that a listener being destroyed
    // is never called after this returns.
    const std::lock_guard<std::recursive_mutex> notifying (notifyLock);
    const std::lock_guard<std::mutex> guard (lock);
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
    listener->registeredWith = nullptr;
}

void AccountProvider::setAccount (const std::string& newEmail, const std::string& newToken)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        email = newEmail;
        accessToken = newToken;
        publishEmail (email);
    }
    notify (signedIn);
}

void AccountProvider::signOut()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        email.clear();
        accessToken.clear();
        publishEmail (email);
    }
    notify (signedOut);
}

void AccountProvider::setSignInAgainFunction (SignInAgainFunction function)
{
    const std::lock_guard<std::mutex> guard (lock);
    signInAgainFunction = std::move (function);
}

void AccountProvider::copyEmail (char* destination) const noexcept
{
    const auto* snapshot = currentEmail.load (std::memory_order_acquire);
    std::memcpy (destination, snapshot->text, sizeof (snapshot->text));
}

void AccountProvider::publishEmail (const std::string& text)
{
    auto snapshot = std::make_unique<EmailSnapshot>();
    // An address too long to be one is handed to the audio thread as none.
    if (text.size() <= (size_t) maxEmailLength)
        std::memcpy (snapshot->text, text.data(), text.size());
    currentEmail.store (snapshot.get(), std::memory_order_release);
    snapshots.push_back (std::move (snapshot));
}

void AccountProvider::notify (int event)
{
    const std::lock_guard<std::recursive_mutex> notifying (notifyLock);
    // A copy, so that a listener may add or remove listeners while it is told.
    std::vector<Listener*> copy;
    {
        const std::lock_guard<std::mutex> guard (lock);
        copy = listeners;
    }
    for (auto* listener : copy)
    {
        bool stillRegistered;
        {
            const std::lock_guard<std::mutex> guard (lock);
            stillRegistered = std::find (listeners.begin(), listeners.end(), listener) != listeners.end();
        }
        if (stillRegistered)
            listener->onAccountEvent (event, {});
    }
}
