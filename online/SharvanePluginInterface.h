#pragma once

#include "online/AccountProvider.h"
#include "online/ServiceConfiguration.h"

/** What the online client asks of its host processor: the service configuration and the account
    provider (never null, alive for the whole process, not owned by the caller). */
class SharvanePluginInterface
{
public:
    virtual ~SharvanePluginInterface() = default;
    virtual ServiceConfiguration makeServiceConfiguration() = 0;
    virtual AccountProvider* getAccountProvider() = 0;
};
