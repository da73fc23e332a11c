#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/**
    The account the user has signed in with on this computer: its e-mail address, its access token
    (a JSON web token with an integer "exp"), a re-sign-in on request, and account events for
    listeners.

    The sign-in itself happens outside this program; whoever holds the account sets it here
    (setAccount, signOut), and tests script it the same way. One provider per process
    (getInstance), alive for the whole process.

    Threads: every call but copyEmail locks and may run on any thread except the audio thread.
    Listeners are called on the thread that changes the account, outside the provider's data lock;
    removeListener waits for a notification under way, so a listener must not remove itself from
    another thread while it is being told, nor block on a thread that does.
    copyEmail is for the audio thread: wait-free, no allocation.
*/
class AccountProvider
{
public:
    enum Event
    {
        signedIn = 1,
        signedOut = 2
    };

    class Listener
    {
    public:
        virtual ~Listener();
        virtual void onAccountEvent (int event, const std::string& text) = 0;

    private:
        friend class AccountProvider;
        std::atomic<AccountProvider*> registeredWith { nullptr };
    };

    /** Gives the error text (empty on success) and, on success, the fresh access token. */
    using SignInAgainFunction = std::function<std::string (bool interactive, std::string& freshToken)>;

    AccountProvider();
    ~AccountProvider();

    static AccountProvider& getInstance();

    std::string getEmail() const;
    std::string getAccessToken() const;

    /** Signs the current account in again; sends no event. Without a function set, or without an
        account, it fails. */
    std::string signInAgain (bool interactive);

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Stores the account and tells the listeners signedIn. */
    void setAccount (const std::string& email, const std::string& accessToken);
    /** Forgets the account and tells the listeners signedOut. */
    void signOut();
    void setSignInAgainFunction (SignInAgainFunction function);

    /** Longest e-mail address copyEmail hands over (the longest an address can be). */
    static constexpr int maxEmailLength = 254;
    /** Audio thread: copies the current e-mail (empty when none) with a terminating zero into a
        buffer of maxEmailLength + 1 bytes. */
    void copyEmail (char* destination) const noexcept;

private:
    struct EmailSnapshot
    {
        char text[maxEmailLength + 1] {};
    };

    void publishEmail (const std::string& email);
    void notify (int event);

    std::recursive_mutex notifyLock;
    mutable std::mutex lock;
    std::string email, accessToken;
    SignInAgainFunction signInAgainFunction;
    std::vector<Listener*> listeners;

    // Snapshots are never freed while the provider lives, so a reader never sees a freed one;
    // they are made only when the account changes.
    std::deque<std::unique_ptr<EmailSnapshot>> snapshots;
    std::atomic<const EmailSnapshot*> currentEmail { nullptr };
};
