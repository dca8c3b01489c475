#pragma once

#include "ServiceInfo.h"

#include <QList>

#include <optional>

namespace platform {
class ServiceControlManager;
}

// Reads the configuration of every installed Win32 service.
class ServiceEnumerator
{
public:
    // All readable Win32 services in the order the Service Control Manager lists them. Never
    // reports an error: a manager that cannot be opened gives an empty list, a service that
    // cannot be opened is left out, and what cannot be read stays at its default.
    static QList<ServiceInfo> enumerate();
    static QList<ServiceInfo> enumerate(platform::ServiceControlManager &manager);
    // The same, but nothing when the manager cannot be opened or does not list its services,
    // for callers that must not take that for a machine without services.
    static std::optional<QList<ServiceInfo>> tryEnumerate();
    static std::optional<QList<ServiceInfo>> tryEnumerate(platform::ServiceControlManager &manager);
};
