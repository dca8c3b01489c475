/*
 * Reads the configuration of every Win32 service through a platform ServiceControlManager and
 * turns it into ServiceInfo records. tryEnumerate opens the manager, lists the services, then
 * opens, reads and closes each one before closing the manager. readService takes the base
 * configuration first and then each optional level separately, turning raw numbers into words
 * through ValueWords. The enumerate overloads turn a manager that fails into an empty list.
 */
#include "ServiceEnumerator.h"

#include "ValueWords.h"
#include "platform/ServiceControlManager.h"

#include <algorithm>
#include <limits>

namespace {

QString text(const std::u16string &value)
{
    return QString::fromStdU16String(value);
}

QStringList texts(const std::vector<std::u16string> &values)
{
    QStringList list;
    list.reserve(qsizetype(values.size()));
    for (const auto &value : values)
        list.append(text(value));
    return list;
}

// Windows holds delays and time-outs as unsigned 32-bit numbers. The largest of them do not fit
// the record's int; cast, they would turn negative and be dropped or refused when written back.
int clampedToInt(std::uint32_t value)
{
    // 4294967295 becomes 2147483647, and anything up to that passes through unchanged.
    return int(std::min<std::uint32_t>(value, std::numeric_limits<int>::max()));
}

FailureAction parseAction(const platform::RawFailureAction &action)
{
    return {ValueWords::failureAction(action.type), clampedToInt(action.delayMs)};
}

void readFailureActions(const platform::RawFailureActions &raw, ServiceInfo &info)
{
    info.failureResetDays = ValueWords::failureResetDays(raw.resetPeriodSeconds);
    info.failureRebootMessage = text(raw.rebootMessage);

    // The command line is split at its first blank without regard to quotes; a leading blank
    // keeps the whole text as the command.
    const QString command = text(raw.command);
    // With no blank, indexOf gives -1 and the whole text becomes the command. failureCommandParams
    // is then left as it was.
    const qsizetype blank = command.indexOf(u' ');
    if (blank > 0) {
        info.failureCommand = command.left(blank);
        info.failureCommandParams = command.mid(blank + 1);
    } else {
        info.failureCommand = command;
    }

    FailureAction *const targets[] = {&info.firstFailure, &info.secondFailure,
                                      &info.subsequentFailure};
    // Only the first three actions are kept, and any further ones are ignored. With fewer than
    // three, the remaining targets keep their defaults.
    for (std::size_t i = 0; i < raw.actions.size() && i < 3; ++i)
        *targets[i] = parseAction(raw.actions[i]);
}

ServiceInfo readService(platform::ServiceControlManager &manager, platform::ServiceHandle service,
                        const platform::RawServiceEntry &entry)
{
    using platform::ConfigLevel;

    ServiceInfo info;
    info.serviceName = text(entry.serviceName);
    info.displayName = text(entry.displayName);

    platform::RawServiceConfig config;
    // Without the base configuration only the two names are filled in. backUpExisting relies on
    // this, treating an empty binaryPath as a service it could not read.
    if (!manager.queryConfig(service, config))
        return info;

    info.binaryPath = text(config.binaryPath);
    info.serviceType = ValueWords::serviceType(config.serviceType);
    info.errorControl = ValueWords::errorControl(config.errorControl);
    info.accountName = text(config.serviceStartName);
    info.loadOrderGroup = text(config.loadOrderGroup);
    info.dependencies = texts(config.dependencies);

    // Each level stands on its own: one that fails leaves only its own fields at their defaults.
    platform::RawOptionalConfig optional;
    // A failed delayed-start query counts as not delayed, so the start type is still derived from
    // the base configuration.
    const bool delayed =
        manager.queryOptionalConfig(service, ConfigLevel::DelayedAutoStart, optional)
        && optional.delayedAutoStart;
    info.startType = ValueWords::startType(config.startType, delayed);

    // Cleared before each level, so any fields a successful query does not fill start from their
    // defaults rather than from the previous level's answer.
    optional = {};
    if (manager.queryOptionalConfig(service, ConfigLevel::Description, optional))
        info.description = text(optional.description);

    optional = {};
    if (manager.queryOptionalConfig(service, ConfigLevel::FailureActions, optional))
        readFailureActions(optional.failureActions, info);

    optional = {};
    if (manager.queryOptionalConfig(service, ConfigLevel::ServiceSidInfo, optional))
        info.sidType = ValueWords::sidType(optional.serviceSidType);

    optional = {};
    if (manager.queryOptionalConfig(service, ConfigLevel::PreshutdownInfo, optional))
        info.preShutdownTimeout = clampedToInt(optional.preshutdownTimeoutMs);

    optional = {};
    if (manager.queryOptionalConfig(service, ConfigLevel::RequiredPrivileges, optional))
        info.requiredPrivileges = texts(optional.requiredPrivileges);

    optional = {};
    if (manager.queryOptionalConfig(service, ConfigLevel::LaunchProtected, optional))
        info.launchProtected = ValueWords::launchProtected(optional.launchProtected);

    return info;
}

} // namespace

QList<ServiceInfo> ServiceEnumerator::enumerate()
{
    // A manager that cannot be created, opened or listed looks here like a machine with no
    // services.
    return tryEnumerate().value_or(QList<ServiceInfo>());
}

QList<ServiceInfo> ServiceEnumerator::enumerate(platform::ServiceControlManager &manager)
{
    return tryEnumerate(manager).value_or(QList<ServiceInfo>());
}

std::optional<QList<ServiceInfo>> ServiceEnumerator::tryEnumerate()
{
    const auto manager = platform::createServiceControlManager();
    // No manager could be created, so there is nothing to open or close.
    if (!manager)
        return std::nullopt;
    return tryEnumerate(*manager);
}

std::optional<QList<ServiceInfo>>
ServiceEnumerator::tryEnumerate(platform::ServiceControlManager &manager)
{
    QList<ServiceInfo> result;
    if (!manager.open())
        return std::nullopt;

    std::vector<platform::RawServiceEntry> entries;
    if (!manager.enumerateWin32Services(entries)) {
        // Closed here because this path returns before the close at the end.
        manager.close();
        return std::nullopt;
    }

    result.reserve(qsizetype(entries.size()));
    for (const auto &entry : entries) {
        const platform::ServiceHandle service = manager.openService(entry.serviceName);
        // A service that cannot be opened is left out entirely, so the list can be shorter than
        // the manager's listing.
        if (!service)
            continue;
        result.append(readService(manager, service, entry));
        // Each handle is closed as soon as its record is read, so only one service is open at a
        // time.
        manager.closeService(service);
    }
    manager.close();
    return result;
}
