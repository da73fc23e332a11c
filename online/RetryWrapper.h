#pragma once

#include "online/OnlineLog.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

/**
    Runs the operation until it returns, at most maxTries times (-1: no limit), sleeping sleepMs
    after each failure (a std::exception, printed with the label); then raises
    std::runtime_error. Other exceptions pass through at once.
*/
template<typename Operation>
auto runWithRetriesAndExceptionHandling (int maxTries, int sleepMs, const std::string& label, Operation&& operation)
    -> decltype (operation())
{
    for (int tries = 0; maxTries == -1 || tries < maxTries; ++tries)
    {
        try
        {
            return operation();
        }
        catch (const std::exception& e)
        {
            writeOnlineLogLine ("Exception in runWithRetriesAndExceptionHandling (" + label + "): " + e.what());
            std::this_thread::sleep_for (std::chrono::milliseconds (sleepMs));
        }
    }
    throw std::runtime_error ("runWithRetriesAndExceptionHandling (" + label + ") failed");
}
