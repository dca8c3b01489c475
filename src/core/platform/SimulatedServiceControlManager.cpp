/*
 * Answers service-control calls from a SimulatedServiceDatabase. open() copies the database's
 * services and builds a sorted index of folded-name hash and position. openService() looks a name
 * up through that index without regard to case and hands out a handle that points at a heap-held
 * position; the query methods turn a handle back into its service and copy its fields into the raw
 * structures. close() drops the services, the index and every handle, so earlier handles no longer
 * resolve.
 */
#include "platform/SimulatedServiceControlManager.h"

#include "ServiceName.h"

#include <algorithm>

namespace platform {

namespace {

std::u16string raw(const QString &text)
{
    return text.toStdU16String();
}

// Converts each entry in order, keeping duplicates and empty strings.
std::vector<std::u16string> raw(const QStringList &texts)
{
    std::vector<std::u16string> list;
    list.reserve(std::size_t(texts.size()));
    for (const QString &text : texts)
        list.push_back(raw(text));
    return list;
}

// A hash of the name's key (FNV-1a), made without the key itself, so that names that compare
// equal without regard to case hash alike.
quint64 foldedHash(QStringView name)
{
    quint64 hash = 14695981039346656037ull;
    // Code points are folded as same() compares them, so "Spooler" and "SPOOLER" hash alike;
    // different names may still collide, which indexOf() checks.
    ServiceName::forEachFoldedCodePoint(
        name, [&hash](char32_t c) { hash = (hash ^ c) * 1099511628211ull; });
    return hash;
}

} // namespace

SimulatedServiceControlManager::SimulatedServiceControlManager(
    const SimulatedServiceDatabase &database)
    : m_database(database)
{
}

SimulatedServiceControlManager::~SimulatedServiceControlManager()
{
    close();
}

bool SimulatedServiceControlManager::open()
{
    close();
    // The index is built over m_services whether or not read() succeeded.
    m_open = m_database.read(m_services);
    m_indexByFoldedHash.reserve(std::size_t(m_services.size()));
    for (qsizetype i = 0; i < m_services.size(); ++i)
        m_indexByFoldedHash.emplace_back(foldedHash(m_services.at(i).name), i);
    // Pairs sort by hash and then by position, so entries of one hash stand in service order,
    // which lets indexOf() return the first match.
    std::sort(m_indexByFoldedHash.begin(), m_indexByFoldedHash.end());
    return m_open;
}

bool SimulatedServiceControlManager::enumerateWin32Services(std::vector<RawServiceEntry> &services)
{
    services.clear();
    // Before a successful open() the list stays empty and false is returned.
    if (!m_open)
        return false;
    for (const SimulatedService &service : std::as_const(m_services)) {
        // Windows gives the key name when a service has no display name of its own.
        if (isWin32Service(service)) {
            services.push_back(
                {raw(service.name),
                 raw(service.displayName.isEmpty() ? service.name : service.displayName)});
        }
    }
    return true;
}

ServiceHandle SimulatedServiceControlManager::openService(const std::u16string &serviceName)
{
    if (!m_open)
        return nullptr;
    const qsizetype index = indexOf(QStringView(serviceName.data(), qsizetype(serviceName.size())));
    // A null handle means the name is unknown or flagged cannotOpen; opening one service twice
    // gives two handles, each closed on its own.
    if (index < 0 || m_services.at(index).cannotOpen)
        return nullptr;
    // The position lives on the heap, so its address, the handle, stays valid while the vector
    // grows or other handles are erased.
    m_openServices.push_back(std::make_unique<qsizetype>(index));
    return m_openServices.back().get();
}

bool SimulatedServiceControlManager::queryConfig(ServiceHandle service, RawServiceConfig &config)
{
    const SimulatedService *const entry = find(service);
    if (!entry || entry->configUnreadable)
        return false;
    config.serviceType = entry->serviceType;
    config.startType = entry->startType;
    config.errorControl = entry->errorControl;
    config.binaryPath = raw(entry->binaryPath);
    config.loadOrderGroup = raw(entry->loadOrderGroup);
    config.dependencies = raw(entry->dependencies);
    config.serviceStartName = raw(entry->account);
    return true;
}

bool SimulatedServiceControlManager::queryOptionalConfig(ServiceHandle service, ConfigLevel level,
                                                         RawOptionalConfig &config)
{
    const SimulatedService *const entry = find(service);
    // A level listed in failingLevels fails before any field of config is written.
    if (!entry || entry->failingLevels.contains(std::uint32_t(level)))
        return false;

    switch (level) {
    case ConfigLevel::Description:
        config.description = raw(entry->description);
        return true;
    case ConfigLevel::FailureActions:
        config.failureActions.resetPeriodSeconds = entry->resetPeriodSeconds;
        config.failureActions.rebootMessage = raw(entry->rebootMessage);
        config.failureActions.command = raw(entry->command);
        // Cleared first, so a reused config holds only this service's actions, in their order.
        config.failureActions.actions.clear();
        for (const SimulatedFailureAction &action : entry->actions)
            config.failureActions.actions.push_back({action.type, action.delayMs});
        return true;
    case ConfigLevel::DelayedAutoStart:
        config.delayedAutoStart = entry->delayedAutoStart;
        return true;
    case ConfigLevel::ServiceSidInfo:
        config.serviceSidType = entry->sidType;
        return true;
    case ConfigLevel::RequiredPrivileges:
        config.requiredPrivileges = raw(entry->requiredPrivileges);
        return true;
    case ConfigLevel::PreshutdownInfo:
        config.preshutdownTimeoutMs = entry->preshutdownTimeoutMs;
        return true;
    case ConfigLevel::LaunchProtected:
        config.launchProtected = entry->launchProtected;
        return true;
    }
    return false; // ERROR_INVALID_LEVEL
}

void SimulatedServiceControlManager::closeService(ServiceHandle service)
{
    const auto found = std::find_if(m_openServices.begin(), m_openServices.end(),
                                    [service](const auto &open) { return open.get() == service; });
    // An unknown or already closed handle is ignored.
    if (found != m_openServices.end())
        m_openServices.erase(found);
}

void SimulatedServiceControlManager::close()
{
    m_openServices.clear();
    m_services.clear();
    m_indexByFoldedHash.clear();
    m_open = false;
}

const SimulatedService *SimulatedServiceControlManager::find(ServiceHandle service) const
{
    for (const auto &open : m_openServices) {
        // A linear search: a handle resolves only while it is still in m_openServices.
        if (open.get() == service)
            return &m_services.at(*open);
    }
    return nullptr;
}

qsizetype SimulatedServiceControlManager::indexOf(QStringView name) const
{
    // The first service of that name: entries of one hash stand in the order of the services.
    const quint64 hash = foldedHash(name);
    // Position 0 makes lower_bound land on the first pair of that hash; the loop walks every pair
    // of equal hash and skips colliding names that differ beyond case.
    auto it = std::lower_bound(m_indexByFoldedHash.cbegin(), m_indexByFoldedHash.cend(),
                               std::pair<quint64, qsizetype>(hash, 0));
    for (; it != m_indexByFoldedHash.cend() && it->first == hash; ++it) {
        if (m_services.at(it->second).name.compare(name, Qt::CaseInsensitive) == 0)
            return it->second;
    }
    return -1;
}

std::unique_ptr<ServiceControlManager> createServiceControlManager()
{
    return std::make_unique<SimulatedServiceControlManager>(SimulatedServiceDatabase::shared());
}

} // namespace platform
