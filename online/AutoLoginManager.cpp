#include "online/AutoLoginManager.h"

#include "online/OnlineSettings.h"
#include "online/SessionFile.h"
#include "online/TokenPayload.h"

namespace
{
std::mutex instanceMutex;
std::weak_ptr<AutoLoginManager> instance;
} // namespace

std::shared_ptr<AutoLoginManager> AutoLoginManager::getInstance (SharvanePluginInterface& plugin)
{
    const std::lock_guard<std::mutex> guard (instanceMutex);
    if (auto live = instance.lock())
        return live;
    std::shared_ptr<AutoLoginManager> created (new AutoLoginManager (plugin));
    instance = created;
    return created;
}

AutoLoginManager::AutoLoginManager (SharvanePluginInterface& plugin)
    : client (plugin.makeServiceConfiguration()),
      provider (plugin.getAccountProvider())
{
    loadSession();
    // The first check may sign in over the network: never on the constructing thread, which is
    // a host building a processor.
    // Registered first, so that no account change during the check goes unseen.
    firstCheck = std::thread ([this] {
        provider->addListener (this);
        ensureLoggedIn (true);
    });
}

AutoLoginManager::~AutoLoginManager()
{
    waitForFirstCheck();
    provider->removeListener (this);
}

void AutoLoginManager::waitForFirstCheck()
{
    const std::lock_guard<std::mutex> guard (firstCheckLock);
    if (firstCheck.joinable())
        firstCheck.join();
}

void AutoLoginManager::onAccountEvent (int event, const std::string&)
{
    if (event == AccountProvider::signedIn || event == AccountProvider::signedOut)
        ensureLoggedIn (true);
}

std::string AutoLoginManager::sessionFilePath() const
{
    return client.getConfiguration().sessionFile.toStdString();
}

void AutoLoginManager::ensureLoggedIn (bool skipExpiryCheck)
{
    const std::lock_guard<std::mutex> guard (mutex);
    auto& session = ServiceSession::getInstance();
    const juce::String accountEmail = juce::String::fromUTF8 (provider->getEmail().c_str());
    const ServiceSession::Fields current = session.getFields();

    if (accountEmail.isEmpty())
    {
        if (current.email.isNotEmpty())
        {
            session.clear();
            saveSession();
        }
        return;
    }

    const juce::String& version = client.getConfiguration().productVersion;
    const bool accountChanged = accountEmail != current.email || current.version != version;
    const bool renew = skipExpiryCheck
                           ? accountChanged
                           : accountChanged || !current.isComplete() || !isExpiryAfter (current.expiryMs, 3);
    if (current.username.isNotEmpty() && !renew)
        return;

    session.clear();
    std::string error;
    if (!isTokenValidFor (juce::String::fromUTF8 (provider->getAccessToken().c_str()), 5))
        error = provider->signInAgain (true);

    if (error.empty())
    {
        LoginResult result;
        if (client.login (juce::String::fromUTF8 (provider->getAccessToken().c_str()), result).isEmpty())
        {
            session.set (result.token, accountEmail, result.username);
            session.setVersion (version);
        }
    }
    saveSession();
}

void AutoLoginManager::loadSession()
{
    const std::string key = OnlineSettings::get().sessionFileKey;
    const std::string path = sessionFilePath();
    if (key.empty() || path.empty())
        return;
    const auto stored = SessionFile::readFile (path);
    if (!stored)
        return;
    const auto plain = SessionFile::decrypt (*stored, key);
    if (!plain)
        return;
    const auto pieces = SessionFile::split (*plain);
    if (!pieces)
        return;

    const auto text = [] (const std::string& s) { return juce::String::fromUTF8 (s.data(), (int) s.size()); };
    auto& session = ServiceSession::getInstance();
    const juce::String username = pieces->size() >= 4 ? text ((*pieces)[3]) : juce::String();
    if (pieces->size() >= 2)
        session.set (text ((*pieces)[0]), text ((*pieces)[1]), username);
    if (pieces->size() >= 3)
        session.setVersion (text ((*pieces)[2]));
}

void AutoLoginManager::saveSession()
{
    const std::string path = sessionFilePath();
    if (path.empty())
        return;
    const std::string key = OnlineSettings::get().sessionFileKey;
    const ServiceSession::Fields fields = ServiceSession::getInstance().getFields();
    // Without a key the session lives in memory only.
    if (!fields.isComplete() || key.empty())
    {
        SessionFile::removeFile (path);
        return;
    }
    const juce::String plain = fields.token + "|" + fields.email + "|" + fields.version + "|" + fields.username;
    SessionFile::writePrivateFile (path, SessionFile::encrypt (plain.toStdString(), key));
}
