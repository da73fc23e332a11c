#include "online/SharvaneManager.h"

SharvaneManager::SharvaneManager (std::unique_ptr<SharvanePluginInterface> p)
    : plugin (std::move (p)),
      client (plugin->makeServiceConfiguration())
{
    imageCache = ProfileImageCache::join();
    autoLogin = AutoLoginManager::getInstance (*plugin);
    accountProvider = plugin->getAccountProvider();
}

SharvaneManager::~SharvaneManager()
{
    autoLogin.reset();
    // The last processor's release ends the handler's threads, and the sign-in manager with it.
    reportHandler.reset();
    ProfileImageCache::leave();
}

std::shared_ptr<ReportHandler> SharvaneManager::getReportHandler()
{
    if (reportHandler == nullptr)
        reportHandler = ReportHandler::getInstance (autoLogin);
    return reportHandler;
}
