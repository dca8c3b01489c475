/*
 * Keeps the simulated service list in a JSON file and reads or rewrites it under a lock file
 * shared by every process that uses the same path. read and update each take a DatabaseLock first
 * and then call load. load may create the file from the built-in sample, parses the top-level
 * object and its "services" array, and lets settle finish timed stops and drop deleted services
 * before any caller sees the list. update hands the loaded list to a caller's function and writes
 * the whole top-level object back only when that function returns true, so keys other than
 * "services" survive the rewrite. Failures come back as false, with a message in the optional
 * error string.
 */
#include "platform/SimulatedServiceDatabase.h"

#include "AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLockFile>
#include <QStandardPaths>

#include <utility>

namespace platform {

namespace {

// Long enough for a writer that rewrites a large database on a busy machine.
constexpr int LockTimeoutMs = 10000;

// Used for messages, so that paths are shown with the platform's own separators.
QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Returns true on success; otherwise fills the optional error with the native path and the reason
// that AtomicFile::write reports.
bool writeFile(const QString &path, const QByteArray &contents, QString *error)
{
    QString reason;
    if (AtomicFile::write(path, contents, &reason))
        return true;
    if (error)
        *error = QStringLiteral("cannot write %1: %2").arg(nativePath(path), reason);
    return false;
}

// Seeds a missing database with the sample built into the program's resources. It fails with its
// own message when that resource cannot be opened, or with writeFile's message when the new file
// cannot be written.
bool createSample(const QString &path, QString *error)
{
    QFile sample(QStringLiteral(":/ledgerwell/sample-services.json"));
    if (!sample.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("the sample service database is missing from the program");
        return false;
    }
    // Written rather than copied: a copy of a resource would be read-only.
    return writeFile(path, sample.readAll(), error);
}

// Holds the database's lock file for as long as it lives.
class DatabaseLock
{
public:
    // Creates the database's folder first, because the lock file lives beside the database and
    // cannot be made in a folder that does not exist. Any failure is kept in m_error rather than
    // reported at once; a lock that was taken is released when QLockFile is destroyed with this
    // object.
    explicit DatabaseLock(const QString &databasePath)
        : m_lock(databasePath + QStringLiteral(".lock"))
    {
        const QString folder = QFileInfo(databasePath).absolutePath();
        if (!QDir().mkpath(folder)) {
            m_error = QStringLiteral("cannot create the folder %1").arg(nativePath(folder));
            return;
        }
        // Waits up to LockTimeoutMs. LockFailedError means another process holds the lock; any
        // other error means the lock file itself could not be created.
        if (!m_lock.tryLock(LockTimeoutMs)) {
            m_error = QStringLiteral("cannot lock %1 (%2)")
                          .arg(nativePath(databasePath),
                               m_lock.error() == QLockFile::LockFailedError
                                   ? QStringLiteral("another program holds it")
                                   : QStringLiteral("the lock file cannot be written"));
        }
    }

    // True when the folder exists and the lock is held; otherwise copies the reason into error
    // when one is given.
    bool locked(QString *error) const
    {
        if (!m_error.isEmpty() && error)
            *error = m_error;
        return m_error.isEmpty();
    }

private:
    QLockFile m_lock;
    QString m_error;
};

} // namespace

// Sample creation is on only for the default location. A database named through the environment
// variable is used as it is, and read treats its absence as an empty list.
SimulatedServiceDatabase SimulatedServiceDatabase::shared()
{
    return SimulatedServiceDatabase(sharedPath(), qEnvironmentVariableIsEmpty("LEDGERWELL_SCM_DB"));
}

QString SimulatedServiceDatabase::sharedPath()
{
    const QString fromEnvironment = qEnvironmentVariable("LEDGERWELL_SCM_DB");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // The generic location, not the application's own, so that the program, the stand-in tools
    // and tests under any application name find the same file.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Quorvantel/Ledgerwell/scm-database.json");
}

SimulatedServiceDatabase::SimulatedServiceDatabase(const QString &path, bool createFromSample)
    : m_path(path)
    , m_createFromSample(createFromSample)
{
}

// An absent file with no sample creation reads as an empty list and takes no lock, so no folder is
// made for a database that does not exist. Otherwise the lock is held across load so the read does
// not interleave with another holder's rewrite. services is emptied first, so it is empty after
// any failure.
bool SimulatedServiceDatabase::read(QList<SimulatedService> &services, QString *error) const
{
    services.clear();
    if (!m_createFromSample && !QFileInfo::exists(m_path))
        return true;
    const DatabaseLock lock(m_path);
    QJsonObject topLevel;
    return lock.locked(error) && load(services, topLevel, error);
}

// The lock is held across load, change and write, so two concurrent updates cannot lose each
// other's changes. A load failure skips change entirely. A change that returns false leaves the
// file untouched and still counts as success. When no file exists and no sample is wanted, change
// starts from an empty list and the write creates the file.
bool SimulatedServiceDatabase::update(const std::function<bool(QList<SimulatedService> &)> &change,
                                      QString *error)
{
    const DatabaseLock lock(m_path);
    if (!lock.locked(error))
        return false;

    QList<SimulatedService> services;
    QJsonObject topLevel;
    if (!load(services, topLevel, error))
        return false;
    if (!change(services))
        return true;

    QJsonArray array;
    for (const SimulatedService &service : std::as_const(services))
        array.append(simulatedServiceToJson(service));
    topLevel.insert(QStringLiteral("services"), array);
    // The whole file is rewritten, indented, even when only one service changed.
    return writeFile(m_path, QJsonDocument(topLevel).toJson(QJsonDocument::Indented), error);
}

// Both outputs are reset first so a failure never hands back a partial list.
bool SimulatedServiceDatabase::load(QList<SimulatedService> &services, QJsonObject &topLevel,
                                    QString *error) const
{
    services.clear();
    topLevel = QJsonObject();
    // A missing file is simply empty when no sample is wanted. Otherwise the sample is written and
    // then read back like any other file, so it passes the same checks.
    if (!QFileInfo::exists(m_path)) {
        if (!m_createFromSample)
            return true;
        if (!createSample(m_path, error))
            return false;
    }

    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error =
                QStringLiteral("cannot read %1: %2").arg(nativePath(m_path), file.errorString());
        return false;
    }
    // readAll can stop short on an I/O error, so the device's error state is checked before the
    // bytes are trusted.
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error =
                QStringLiteral("cannot read %1: %2").arg(nativePath(m_path), file.errorString());
        return false;
    }

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(contents, &parseError);
    // Every format fault goes through this lambda, so each message names the file and ends with
    // the specific reason.
    auto damaged = [this, error](const QString &why) {
        if (error)
            *error = QStringLiteral("the service database %1 is damaged: %2")
                         .arg(nativePath(m_path), why);
        return false;
    };
    if (parseError.error != QJsonParseError::NoError)
        return damaged(
            QStringLiteral("%1 at byte %2").arg(parseError.errorString()).arg(parseError.offset));
    if (!document.isObject())
        return damaged(QStringLiteral("it holds no JSON object"));

    topLevel = document.object();
    const QJsonValue list = topLevel.value(QStringLiteral("services"));
    // An absent "services" key reads as an empty list; a "services" value that is present but not
    // an array is damage.
    if (!list.isUndefined() && !list.isArray())
        return damaged(QStringLiteral("\"services\" is not a list"));
    const QJsonArray array = list.toArray();
    services.reserve(array.size());
    for (const QJsonValue &value : array) {
        SimulatedService service;
        QString why;
        // One bad entry rejects the whole file: the list is cleared and only the error remains.
        if (!simulatedServiceFromJson(value, service, &why)) {
            services.clear();
            return damaged(why);
        }
        services.append(std::move(service));
    }
    // The list is settled on every load, so readers and updates alike see finished stops and
    // completed deletions, and an update writes that settled state back.
    settle(services, currentTimeMs());
    return true;
}

// A StopPending service with a recorded request time becomes Stopped once stopTimeMs have passed:
// with a request at 1000 and stopTimeMs 500, it is still pending at 1499 and Stopped at 1500.
// Removal runs after this, so a service marked for deletion whose stop completes now is removed in
// the same call, unless heldOpen keeps it.
void SimulatedServiceDatabase::settle(QList<SimulatedService> &services, qint64 nowMs)
{
    using State = SimulatedService::State;
    for (SimulatedService &service : services) {
        // A stopRequestedAtMs of -1 means no request time was recorded; such a service stays
        // StopPending.
        if (service.state == State::StopPending && service.stopRequestedAtMs >= 0
            && nowMs - service.stopRequestedAtMs >= qint64(service.stopTimeMs)) {
            service.state = State::Stopped;
            service.stopRequestedAtMs = -1;
        }
    }
    services.removeIf([](const SimulatedService &service) {
        return service.markedForDeletion && service.state == State::Stopped && !service.heldOpen;
    });
}

qint64 SimulatedServiceDatabase::currentTimeMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// This is a linear search in which the first case-insensitive match wins. It returns -1 when
// nothing matches or the list is empty.
qsizetype SimulatedServiceDatabase::indexOf(const QList<SimulatedService> &services,
                                            const QString &name)
{
    for (qsizetype i = 0; i < services.size(); ++i) {
        if (services.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace platform
