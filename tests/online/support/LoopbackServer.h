#pragma once

#include <httplib.h>
#include <juce_core/juce_core.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace OnlineTest
{
// A plain-HTTP server on 127.0.0.1 with scripted replies, recording every request it gets.
class LoopbackServer
{
public:
    struct Request
    {
        std::string method, path, body;
        httplib::Headers headers;

        std::string header (const char* name) const
        {
            const auto found = headers.find (name);
            return found == headers.end() ? std::string() : found->second;
        }
    };

    using Reply = std::function<void (const httplib::Request&, httplib::Response&)>;

    // Plain HTTP; with a certificate and key, HTTPS.
    explicit LoopbackServer (const std::string& certificate = {}, const std::string& privateKey = {})
        : owned (certificate.empty() ? std::make_unique<httplib::Server>()
                                     : std::make_unique<httplib::SSLServer> (certificate.c_str(), privateKey.c_str())),
          server (*owned)
    {
        const auto handle = [this] (const httplib::Request& request, httplib::Response& response) {
            Reply reply;
            {
                const std::lock_guard<std::mutex> guard (lock);
                requests.push_back ({ request.method, request.path, request.body, request.headers });
                reply = replies.count (request.path) != 0 ? replies[request.path] : Reply();
            }
            if (reply)
                reply (request, response);
            else
                response.status = 404;
        };
        server.Get (".*", handle);
        server.Post (".*", handle);
        port = server.bind_to_any_port ("127.0.0.1");
        thread = std::thread ([this] { server.listen_after_bind(); });
        // stop() does nothing before the accept loop runs.
        while (!server.is_running())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    ~LoopbackServer()
    {
        release();
        server.stop();
        thread.join();
    }

    juce::String baseUrl (const char* scheme = "http") const { return juce::String (scheme) + "://127.0.0.1:" + juce::String (port); }
    int getPort() const { return port; }

    void on (const std::string& path, Reply reply)
    {
        const std::lock_guard<std::mutex> guard (lock);
        replies[path] = std::move (reply);
    }

    std::vector<Request> received() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return requests;
    }

    int count (const std::string& path) const
    {
        const std::lock_guard<std::mutex> guard (lock);
        int n = 0;
        for (const auto& r : requests)
            n += r.path == path ? 1 : 0;
        return n;
    }

    // Holds a reply until release() or the time passes.
    void holdFor (std::chrono::milliseconds time)
    {
        std::unique_lock<std::mutex> guard (holdLock);
        held.wait_for (guard, time, [this] { return released; });
    }

    void release()
    {
        {
            const std::lock_guard<std::mutex> guard (holdLock);
            released = true;
        }
        held.notify_all();
    }

    static Reply json (int status, std::string body, std::string authorization = {})
    {
        return [=] (const httplib::Request&, httplib::Response& response) {
            response.status = status;
            // JUCE's curl reader drops the first header after the status line, and this server
            // writes its headers sorted: this one goes first.
            response.set_header ("Accept-Ranges", "none");
            if (!authorization.empty())
                response.set_header ("Authorization", authorization);
            response.set_content (body, "application/json");
        };
    }

private:
    std::unique_ptr<httplib::Server> owned;
    httplib::Server& server;
    int port = 0;
    std::thread thread;
    mutable std::mutex lock;
    std::map<std::string, Reply> replies;
    std::vector<Request> requests;
    std::mutex holdLock;
    std::condition_variable held;
    bool released = false;
};

// A JSON web token with the payload, URL-safe Base64 without padding.
inline juce::String makeToken (const juce::String& payloadJson)
{
    const auto encode = [] (const juce::String& text) {
        return juce::Base64::toBase64 (text.toRawUTF8(), text.getNumBytesAsUTF8())
            .replaceCharacter ('+', '-')
            .replaceCharacter ('/', '_')
            .trimCharactersAtEnd ("=");
    };
    return encode ("{\"alg\":\"HS256\",\"typ\":\"JWT\"}") + "." + encode (payloadJson) + ".c2lnbmF0dXJl";
}

inline juce::String makeToken (const juce::String& subject, std::int64_t expirySeconds)
{
    return makeToken ("{\"sub\":\"" + subject + "\",\"exp\":" + juce::String (expirySeconds) + "}");
}

inline std::int64_t secondsFromNow (std::int64_t seconds)
{
    return juce::Time::currentTimeMillis() / 1000 + seconds;
}

// A folder below the temporary folder that goes with the object.
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("vantor-online-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())))
    {
        folder.createDirectory();
    }
    ~TemporaryFolder() { folder.deleteRecursively(); }
    const juce::File& get() const { return folder; }
    std::string path (const char* child) const { return folder.getChildFile (child).getFullPathName().toStdString(); }

private:
    juce::File folder;
};
} // namespace OnlineTest
