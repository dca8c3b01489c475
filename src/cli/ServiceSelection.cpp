/*
 * Chooses the records a command works on and returns them as 0-based positions, then turns
 * positions back into records. It reads the service lists from the Service Control Manager or from
 * a JSON file. Failures are reported on standard error and end with the caller's outcome phrase.
 */
#include "ServiceSelection.h"

#include "CommandFiles.h"
#include "Console.h"
#include "ServiceEnumerator.h"
#include "ServiceFilter.h"
#include "ServiceName.h"

#include <QDir>
#include <QSet>

namespace ServiceSelection {

QList<int> all(const QList<ServiceInfo> &services)
{
    QList<int> positions;
    for (int i = 0; i < services.size(); ++i)
        positions.append(i);
    return positions;
}

QList<int> matching(const QList<ServiceInfo> &services, const QString &filter)
{
    QList<int> positions;
    for (int i = 0; i < services.size(); ++i) {
        if (ServiceFilter::matches(services.at(i), filter))
            positions.append(i);
    }
    return positions;
}

// Repeated names collapse into one key, and every record whose key matches is taken, duplicates
// included.
bool named(const QList<ServiceInfo> &services, const QStringList &names, QList<int> *positions,
           QString *unknown)
{
    QSet<QString> wanted;
    for (const QString &name : names)
        wanted.insert(ServiceName::key(name));
    QSet<QString> found;
    // Clearing replaces positions the caller filled beforehand, such as the full list that
    // fromFile starts with.
    positions->clear();
    for (int i = 0; i < services.size(); ++i) {
        const QString key = ServiceName::key(services.at(i).serviceName);
        if (wanted.contains(key)) {
            positions->append(i);
            found.insert(key);
        }
    }
    // Names are checked in the order given, so *unknown holds the first missing one; positions
    // stay filled even then.
    for (const QString &name : names) {
        if (!found.contains(ServiceName::key(name))) {
            *unknown = name;
            return false;
        }
    }
    return true;
}

// Each position must be a valid index into services; the order of positions is kept.
QList<ServiceInfo> records(const QList<ServiceInfo> &services, const QList<int> &positions)
{
    QList<ServiceInfo> result;
    result.reserve(positions.size());
    for (int position : positions)
        result.append(services.at(position));
    return result;
}

std::optional<FileRecords> fromFile(const QString &path, const QStringList &names,
                                    const QString &outcome)
{
    std::optional<QList<ServiceInfo>> services =
        CommandFiles::read(path, CommandFiles::Empty::Refused);
    if (!services)
        return std::nullopt;
    // Starts with every position, so a call without names keeps the whole file.
    FileRecords records{*services, all(*services)};
    QString unknown;
    // named runs only when names were given, and it replaces the full list of positions.
    if (!names.isEmpty() && !named(records.services, names, &records.positions, &unknown)) {
        Console::error(QStringLiteral("%1 has no service named \"%2\"; %3.")
                           .arg(QDir::toNativeSeparators(path), unknown, outcome));
        return std::nullopt;
    }
    return records;
}

std::optional<QList<ServiceInfo>> installed(const QString &outcome)
{
    std::optional<QList<ServiceInfo>> services = ServiceEnumerator::tryEnumerate();
    if (!services) {
        Console::error(QStringLiteral("Cannot read the installed services: the Service Control "
                                      "Manager could not be opened or did not list them; %1.")
                           .arg(outcome));
    }
    return services;
}

QCommandLineOption filterOption()
{
    return {QStringLiteral("filter"),
            QStringLiteral("Only the services whose name, display name, start type, account or "
                           "binary path holds TEXT, in any case."),
            QStringLiteral("TEXT")};
}

QCommandLineOption serviceOption()
{
    return {QStringLiteral("service"),
            QStringLiteral("Only the service of this name (in any case); give it again for more."),
            QStringLiteral("NAME")};
}

} // namespace ServiceSelection
