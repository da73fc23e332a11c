/*
 * Exercises claim() with real lock files and Unix sockets in the fixture's runtime folder. The
 * outcome is one of three roles: run as the primary, hand the command line over to the primary, or
 * give up as unavailable. Texts reach the primary through the receiver from collect(), and the
 * tests wait for them because delivery need not be finished when claim() returns.
 */
#include "standalone/SingleInstanceChannel.h"
#include "tests/standalone/StandaloneTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
using namespace VantorTest;
using Role = SingleInstanceChannel::Role;

class SingleInstanceChannelTest : public StandaloneFixture
{
protected:
    // The receiver keeps a pointer to the fixture, so a channel using it must end before the
    // fixture does; channels local to a test body do. The lock allows it to be called from another
    // thread.
    SingleInstanceChannel::Receiver collect()
    {
        return [this] (const std::string& text)
        {
            std::lock_guard<std::mutex> lock (mutex);
            received.push_back (text);
        };
    }

    // Returns a copy made under the lock, so the caller can examine it while more texts arrive.
    std::vector<std::string> messages()
    {
        std::lock_guard<std::mutex> lock (mutex);
        return received;
    }

    // Polls for up to 300 * 10 ms = 3 s and stops early on success. Extra messages also count as
    // success, so a test that needs an exact number compares the whole list.
    bool waitForMessages (size_t count)
    {
        for (int i = 0; i < 300 && messages().size() < count; ++i)
            juce::Thread::sleep (10);
        return messages().size() >= count;
    }

    // The space in "Test Program" is an underscore in the file names, and these paths must match
    // the ones the channel uses.
    std::string path (const char* suffix) const
    {
        return runtime.getChildFile (juce::String ("Test_Program") + suffix).getFullPathName().toStdString();
    }

    std::mutex mutex;
    std::vector<std::string> received;
};

TEST_F (SingleInstanceChannelTest, SecondStartHandsItsCommandLineToTheFirst)
{
    SingleInstanceChannel first;
    ASSERT_EQ (first.claim ("Test Program", "", collect()), Role::primary);
    for (const std::string line : {"--open \"a file\"", "", "second line"})
    {
        SingleInstanceChannel next;
        EXPECT_EQ (next.claim ("Test Program", line, {}), Role::handedOver);
    }
    // The empty command line is a message as well, hence three and not two.
    ASSERT_TRUE (waitForMessages (3));
    EXPECT_EQ (messages(), (std::vector<std::string>{"--open \"a file\"", "", "second line"}));
    // Another program name is another instance.
    SingleInstanceChannel other;
    EXPECT_EQ (other.claim ("Other Program", "", {}), Role::primary);
}

TEST_F (SingleInstanceChannelTest, NextStartTakesOverFromAnEndedInstance)
{
    {
        SingleInstanceChannel first;
        ASSERT_EQ (first.claim ("Test Program", "", {}), Role::primary);
    }
    // A crashed instance leaves its socket file behind but not its lock.
    juce::File (path (".socket")).replaceWithText ("left over");
    SingleInstanceChannel next;
    EXPECT_EQ (next.claim ("Test Program", "", collect()), Role::primary);
    SingleInstanceChannel after;
    // Handing over succeeds only if the new primary is listening, so this shows that the leftover
    // file did not block its socket.
    EXPECT_EQ (after.claim ("Test Program", "hello", {}), Role::handedOver);
    ASSERT_TRUE (waitForMessages (1));
    EXPECT_EQ (messages()[0], "hello");
}

TEST_F (SingleInstanceChannelTest, WaitsForARunningInstanceThatIsStillStartingOrEnds)
{
    // Another process holds the lock but does not listen: the start waits, then gives up.
    const int held = ::open (path (".lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE (held, 0);
    // A flock lock belongs to the opened file, not to the process, so this separate open()
    // conflicts with the channel's own just as another process would.
    ASSERT_EQ (::flock (held, LOCK_EX | LOCK_NB), 0);
    SingleInstanceChannel waiting;
    EXPECT_EQ (waiting.claim ("Test Program", "", {}, 200), Role::unavailable);

    // It ends while the next start waits: that one runs instead.
    std::thread ending (
        [held]
        {
            // The delay lets claim() meet the held lock first; closing the only descriptor then
            // releases it, well within the 3000 ms limit.
            juce::Thread::sleep (150);
            ::close (held);
        });
    SingleInstanceChannel next;
    // A check that returned early here would destroy the thread unjoined and end the program, so
    // this is EXPECT and not ASSERT.
    EXPECT_EQ (next.claim ("Test Program", "", {}, 3000), Role::primary);
    ending.join();
}

TEST_F (SingleInstanceChannelTest, ABrokenPeerDoesNotStopTheRunningInstance)
{
    SingleInstanceChannel first;
    ASSERT_EQ (first.claim ("Test Program", "", collect()), Role::primary);
    // Connects as a raw client, sends the bytes and hangs up. MSG_NOSIGNAL turns a closed
    // connection into an error instead of a signal that would kill the test.
    const auto send = [this] (const void* data, size_t size)
    {
        const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy (address.sun_path, path (".socket").c_str());
        ASSERT_EQ (::connect (fd, (const sockaddr*)&address, sizeof (address)), 0);
        ::send (fd, data, size, MSG_NOSIGNAL);
        ::close (fd);
    };
    const std::uint32_t huge = 0x7fffffff;
    send (&huge, sizeof (huge)); // a length beyond the limit
    const std::uint32_t ten = 10;
    send (&ten, sizeof (ten)); // a length without its text
    // Two bytes of a four-byte length.
    send ("ab", 2);            // not even a length
    SingleInstanceChannel next;
    EXPECT_EQ (next.claim ("Test Program", "still here", {}), Role::handedOver);
    ASSERT_TRUE (waitForMessages (1));
    // Comparing the whole list also proves that none of the three broken transfers reached the
    // receiver.
    EXPECT_EQ (messages(), std::vector<std::string>{"still here"});
}

TEST_F (SingleInstanceChannelTest, RuntimeFolderMustBePrivate)
{
    EXPECT_EQ (SingleInstanceChannel::runtimeFolder(), runtime.getFullPathName().toStdString());
    ::chmod (runtime.getFullPathName().toRawUTF8(), 0755);
    const auto fallback = SingleInstanceChannel::runtimeFolder();
    EXPECT_EQ (fallback, "/tmp/vantor-" + std::to_string (::getuid()));
    // The word struct is needed because stat is also the name of a function.
    struct stat info
    {
    };
    // lstat() looks at the entry itself, so a symbolic link would not pass with the mode of its
    // target.
    ASSERT_EQ (::lstat (fallback.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions.
    EXPECT_EQ (info.st_mode & 0777, 0700u);
}
} // namespace
