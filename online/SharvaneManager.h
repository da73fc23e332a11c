#pragma once

#include "online/AutoLoginManager.h"
#include "online/ProfileImageCache.h"
#include "online/ReportHandler.h"
#include "online/ServiceClient.h"
#include "online/SharvanePluginInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/**
    The root of a processor's online services: its plug-in interface, its own service client, and
    its share of the process-wide sign-in manager, report handler and profile-image cache. The
    first manager of a process makes them, the others share them (weak references under a mutex),
    and the last holder to go destroys them; the next manager makes them anew.

    Construction never waits for the network (the first account check runs on the sign-in
    manager's own thread). Used by its processor's constructor and destructor only.
*/
class SharvaneManager : public juce::ActionBroadcaster, public juce::ComponentListener
{
public:
    explicit SharvaneManager (std::unique_ptr<SharvanePluginInterface> plugin);
    ~SharvaneManager() override;

    /** The shared report handler, asked for on the first call and kept. */
    std::shared_ptr<ReportHandler> getReportHandler();

    const std::shared_ptr<AutoLoginManager>& getAutoLogin() const noexcept { return autoLogin; }
    AccountProvider& getAccountProvider() const noexcept { return *accountProvider; }

private:
    std::unique_ptr<SharvanePluginInterface> plugin;
    ServiceClient client;
    ProfileImageCache* imageCache = nullptr;
    std::shared_ptr<ReportHandler> reportHandler;
    std::shared_ptr<AutoLoginManager> autoLogin;
    AccountProvider* accountProvider = nullptr;
};
