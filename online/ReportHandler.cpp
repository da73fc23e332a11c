#include "online/ReportHandler.h"

#include "online/OnlineLog.h"
#include "online/OnlineSettings.h"
#include "online/RetryWrapper.h"
#include "online/SessionFile.h"

#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <unistd.h>

#if defined(__SANITIZE_THREAD__)
#define VANTOR_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VANTOR_THREAD_SANITIZER 1
#endif
#endif

#ifdef VANTOR_THREAD_SANITIZER
extern "C" void __tsan_acquire (void* address);
extern "C" void __tsan_release (void* address);
#endif

namespace
{
// The queue orders its slots with fences, which ThreadSanitizer does not see: tell it the order
// the queue gives (every hand-over through the queue happens before the next use of it).
inline void queueAcquire ([[maybe_unused]] void* queue) noexcept
{
#ifdef VANTOR_THREAD_SANITIZER
    __tsan_acquire (queue);
#endif
}

inline void queueRelease ([[maybe_unused]] void* queue) noexcept
{
#ifdef VANTOR_THREAD_SANITIZER
    __tsan_release (queue);
#endif
}

std::mutex instanceMutex;
std::weak_ptr<ReportHandler> instance;

struct QueueProducer : ReportProducer
{
    explicit QueueProducer (moodycamel::ConcurrentQueue<PluginProcReport>& queue) : token (queue) {}
    moodycamel::ProducerToken token;
};

/** An exclusive advisory lock on a file beside the database, held only while one process uploads. */
class UploadLock
{
public:
    explicit UploadLock (const std::string& path)
    {
        fd = ::open (path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        locked = fd >= 0 && ::flock (fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~UploadLock()
    {
        if (fd >= 0)
            ::close (fd);
    }
    bool isLocked() const noexcept { return locked; }

private:
    int fd = -1;
    bool locked = false;
};

void printError (const char* where, const std::exception& e)
{
    writeOnlineLogLine (std::string ("Exception in ") + where + ": " + e.what());
}
} // namespace

std::shared_ptr<ReportHandler> ReportHandler::getInstance (std::shared_ptr<AutoLoginManager> autoLogin)
{
    const std::lock_guard<std::mutex> guard (instanceMutex);
    if (auto live = instance.lock())
        return live;
    auto created = create (std::move (autoLogin), Timing(), OnlineSettings::get().reportDatabaseKey);
    instance = created;
    return created;
}

std::shared_ptr<ReportHandler> ReportHandler::create (std::shared_ptr<AutoLoginManager> autoLogin,
                                                      const Timing& timing,
                                                      const std::string& databaseKey)
{
    return std::shared_ptr<ReportHandler> (new ReportHandler (std::move (autoLogin), timing, databaseKey));
}

ReportHandler::ReportHandler (std::shared_ptr<AutoLoginManager> a, const Timing& t, const std::string& key)
    : autoLogin (std::move (a)),
      timing (t),
      databasePath (autoLogin->getClient().getConfiguration().reportDatabase.toStdString()),
      databaseKey (key),
      // Producers draw on the blocks made here: a full queue refuses rather than allocates.
      queue (queueCapacity)
{
    lastDatabaseUpdate = lastUpload = lastUploadAttempt = lastPrune = Clock::now();
    std::mt19937 generator (std::random_device {}());
    nextId = 100 + std::uniform_int_distribution<std::uint32_t> (0, 999899) (generator);
    insertThread = std::thread ([this] { threadFuncInsertLocal(); });
    uploadThread = std::thread ([this] { threadFuncUpload(); });
}

ReportHandler::~ReportHandler()
{
    {
        const std::lock_guard<std::mutex> guard (sleepLock);
        stopRequested.exchange (true);
    }
    wake.notify_all();
    insertThread.join();
    uploadThread.join();
}

bool ReportHandler::enqueueReport (ReportProducer& producer, const PluginProcReport& report) noexcept
{
    queueAcquire (&queue);
    const bool queued = queue.try_enqueue (static_cast<QueueProducer&> (producer).token, report);
    queueRelease (&queue);
    return queued;
}

std::uint32_t ReportHandler::nextInstanceId()
{
    return nextId.fetch_add (1);
}

std::unique_ptr<ReportProducer> ReportHandler::makeProducer()
{
    return std::make_unique<QueueProducer> (queue);
}

void ReportHandler::idle()
{
    std::unique_lock<std::mutex> lock (sleepLock);
    wake.wait_for (lock, timing.idleSleep, [this] { return stopRequested.load(); });
}

bool ReportHandler::waitForStorage (std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock (sleepLock);
    wake.wait_for (lock, timeout, [this] { return storageTried; });
    lock.unlock();
    const std::lock_guard<std::mutex> guard (mutex);
    return storage != nullptr;
}

void ReportHandler::openStorage()
{
    if (!databasePath.empty() && !databaseKey.empty())
    {
        const auto slash = databasePath.rfind ('/');
        if (slash != std::string::npos)
            SessionFile::ensurePrivateFolder (databasePath.substr (0, slash));
        const std::lock_guard<std::mutex> guard (mutex);
        try
        {
            storage = std::make_unique<ReportStorage> (databasePath, databaseKey);
        }
        catch (const std::exception& e)
        {
            // Usage is then not recorded in this process; the processors run on regardless.
            printError ("opening the usage database", e);
        }
    }
    {
        const std::lock_guard<std::mutex> guard (sleepLock);
        storageTried = true;
    }
    wake.notify_all();
}

void ReportHandler::threadFuncInsertLocal()
{
    openStorage();
    while (!stopRequested.load())
    {
        try
        {
            if (!tryProcessSingleEntry (Clock::now()))
                idle();
        }
        catch (const std::exception& e)
        {
            printError ("threadFuncInsertLocal", e);
        }
    }
    for (;;)
    {
        try
        {
            if (!tryProcessSingleEntry (Clock::now()))
                break;
        }
        catch (const std::exception& e)
        {
            printError ("threadFuncInsertLocal", e);
        }
    }
    closeOpenRows();
}

void ReportHandler::closeOpenRows()
{
    const std::lock_guard<std::mutex> guard (mutex);
    for (auto& [id, row] : openRows)
    {
        row.mEntryState = ReportRow::closed;
        try
        {
            if (storage != nullptr)
                runWithRetriesAndExceptionHandling (100, 5, "threadFuncInsertLocal-update", [&] { storage->update (row); });
        }
        catch (const std::exception& e)
        {
            printError ("threadFuncInsertLocal", e);
        }
    }
    openRows.clear();
}

bool ReportHandler::tryProcessSingleEntry (Clock::time_point now)
{
    PluginProcReport record;
    queueAcquire (&queue);
    const bool taken = queue.try_dequeue (record);
    queueRelease (&queue);
    if (!taken)
        return false;

    const std::lock_guard<std::mutex> guard (mutex);
    if (storage == nullptr)
        return true;

    const auto insertNew = [&] (const char* label) {
        ReportRow row = ReportRow::fromReport (record);
        // A row the store did not take is not kept: the next record tries again.
        row.mPrimaryId = runWithRetriesAndExceptionHandling (100, 5, label, [&] { return storage->insert (row); });
        openRows[record.instanceId] = std::move (row);
    };

    auto found = openRows.find (record.instanceId);
    if (found == openRows.end())
    {
        insertNew ("tryProcessSingleEntry-insert2");
    }
    else if (found->second.matches (record))
    {
        ReportRow& row = found->second;
        row.merge (record);
        if (now - lastDatabaseUpdate >= timing.databaseUpdateInterval)
        {
            runWithRetriesAndExceptionHandling (100, 5, "tryProcessSingleEntry-update1", [&] { storage->update (row); });
            lastDatabaseUpdate = Clock::now();
        }
    }
    else
    {
        ReportRow finished = std::move (found->second);
        openRows.erase (found);
        finished.mEntryState = ReportRow::closed;
        runWithRetriesAndExceptionHandling (100, 5, "tryProcessSingleEntry-update2", [&] { storage->update (finished); });
        insertNew ("tryProcessSingleEntry-insert1");
    }

    auto current = openRows.find (record.instanceId);
    if (current != openRows.end() && current->second.mTotalUsec > closeAboveUsec)
    {
        ReportRow full = std::move (current->second);
        openRows.erase (current);
        full.mEntryState = ReportRow::closed;
        runWithRetriesAndExceptionHandling (100, 5, "tryProcessSingleEntry-update3", [&] { storage->update (full); });
    }
    return true;
}

void ReportHandler::threadFuncUpload()
{
    while (!stopRequested.load())
    {
        const std::string email = ServiceSession::getInstance().getEmail();
        const auto now = Clock::now();
        if (now - lastUpload < timing.uploadInterval || now - lastUploadAttempt < timing.uploadAttemptInterval)
        {
            idle();
            continue;
        }
        lastUploadAttempt = now;
        try
        {
            uploadCycle (email);
        }
        catch (const std::exception& e)
        {
            printError ("threadFuncUpload", e);
        }
    }
}

void ReportHandler::uploadCycle (const std::string& email)
{
    // Another process of this user that is uploading now owns the rows: try again later.
    const UploadLock crossProcess (databasePath + ".upload");
    if (!crossProcess.isLocked())
        return;

    std::vector<ReportRow> rows;
    {
        const std::lock_guard<std::mutex> guard (mutex);
        if (storage == nullptr)
            return;
        if (Clock::now() - lastPrune >= timing.uploadInterval)
        {
            lastPrune = Clock::now();
            const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds> (
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
            runWithRetriesAndExceptionHandling (100, 5, "threadFuncUpload-prune",
                                                [&] { storage->pruneClosed (email, nowMs - timing.keepOtherAccountsMs); });
        }
        if (email.empty())
            return;
        const auto count = runWithRetriesAndExceptionHandling (1000, 5, "threadFuncUpload-count",
                                                               [&] { return storage->countClosed (email); });
        if (count < minimumBatch)
            return;
        rows = runWithRetriesAndExceptionHandling (100, 5, "threadFuncUpload-read", [&] { return storage->getClosed (email); });
    }

    autoLogin->ensureLoggedIn (false);
    std::vector<UsageReportItem> batch;
    batch.reserve (rows.size());
    for (const auto& row : rows)
        batch.push_back ({ juce::String::fromUTF8 (row.mPackName.data(), (int) row.mPackName.size()),
                           (std::int32_t) row.mTotalUsec, row.mInitialTstamp, row.mLastCallTstamp });
    lastUpload = Clock::now();
    int status = 0;
    if (autoLogin->getClient().uploadUsageReports (batch, &status).isNotEmpty())
        return;

    const std::lock_guard<std::mutex> guard (mutex);
    runWithRetriesAndExceptionHandling (100, 5, "threadFuncUpload-delete", [&] {
        try
        {
            storage->beginExclusiveTransaction();
            for (const auto& row : rows)
                storage->remove (row.mPrimaryId);
            storage->commit();
        }
        catch (...)
        {
            storage->rollbackTransactionIfOpen();
            throw;
        }
    });
}
