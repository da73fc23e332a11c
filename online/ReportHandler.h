#pragma once

#include "online/AutoLoginManager.h"
#include "online/IPluginProcReportHandler.h"
#include "online/ReportRow.h"
#include "online/ReportStorage.h"

#include <concurrentqueue/concurrentqueue.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

/**
    The process's usage-report collector. Processors queue one record per block from their audio
    threads (lock-free, bounded at 1024 records, dropped when full); the insert thread merges the
    records of each processor instance into one open row and closes rows; the upload thread sends
    the signed-in account's closed rows in batches and deletes them once the service took them.

    Construction only starts the threads: the database is opened on the insert thread, so no
    caller waits for the file. Both threads catch and print every error and go on. The upload
    holds neither the handler's lock nor a database transaction during its request; a lock file
    beside the database keeps two processes from sending the same rows. Destruction stops and joins
    both threads: queued records are merged and open rows closed first, and an upload under way
    ends within the request time-out.
*/
class ReportHandler : public IPluginProcReportHandler
{
public:
    using Clock = std::chrono::steady_clock;

    struct Timing
    {
        Clock::duration databaseUpdateInterval = std::chrono::seconds (300);
        Clock::duration uploadInterval = std::chrono::seconds (360);
        Clock::duration uploadAttemptInterval = std::chrono::seconds (15);
        Clock::duration idleSleep = std::chrono::milliseconds (100);
        /** Closed rows of other accounts older than this are pruned. */
        std::int64_t keepOtherAccountsMs = 30LL * 24 * 3600 * 1000;
    };

    static constexpr std::size_t queueCapacity = 1024;
    static constexpr std::uint32_t closeAboveUsec = 1500000000u;
    static constexpr int minimumBatch = 10;

    /** The live handler, or a new one made with the sign-in manager and the database key of the
        settings. */
    static std::shared_ptr<ReportHandler> getInstance (std::shared_ptr<AutoLoginManager> autoLogin);

    /** A handler outside the process-wide one, with its own timing and key (tests). */
    static std::shared_ptr<ReportHandler> create (std::shared_ptr<AutoLoginManager> autoLogin,
                                                  const Timing& timing,
                                                  const std::string& databaseKey);

    ~ReportHandler() override;

    bool enqueueReport (ReportProducer& producer, const PluginProcReport& report) noexcept override;
    std::uint32_t nextInstanceId() override;
    std::unique_ptr<ReportProducer> makeProducer() override;

    /** Takes one record from the queue and merges it; false when the queue was empty. */
    bool tryProcessSingleEntry (Clock::time_point now);

    /** Waits until the insert thread has tried to open the database; true when it is open. */
    bool waitForStorage (std::chrono::milliseconds timeout);

    /** Runs the function on the store under the handler's lock; false without a store. */
    template<typename Function>
    bool withStorage (Function&& function)
    {
        const std::lock_guard<std::mutex> guard (mutex);
        if (storage == nullptr)
            return false;
        function (*storage);
        return true;
    }

    const AutoLoginManager& getAutoLogin() const noexcept { return *autoLogin; }

private:
    ReportHandler (std::shared_ptr<AutoLoginManager> autoLogin, const Timing& timing, const std::string& databaseKey);

    void threadFuncInsertLocal();
    void threadFuncUpload();
    void uploadCycle (const std::string& email);
    void openStorage();
    void closeOpenRows();
    /** Sleeps the idle time, or less when stopping. */
    void idle();

    std::shared_ptr<AutoLoginManager> autoLogin;
    Timing timing;
    std::string databasePath, databaseKey;
    std::atomic<std::uint32_t> nextId { 0 };
    moodycamel::ConcurrentQueue<PluginProcReport> queue;
    std::atomic<bool> stopRequested { false };
    std::mutex sleepLock;
    std::condition_variable wake;
    bool storageTried = false;

    std::mutex mutex;
    std::unique_ptr<ReportStorage> storage;
    std::unordered_map<std::uint32_t, ReportRow> openRows;
    Clock::time_point lastDatabaseUpdate, lastUpload, lastUploadAttempt, lastPrune;

    std::thread insertThread, uploadThread;
};
