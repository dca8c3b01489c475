/*
 * Checks that ServiceEnumerator reads the simulated service database, a JSON object whose
 * "services" list holds one entry per service, and turns each usable entry into a ServiceInfo.
 * Before each test, init points the database environment variable at scm.json in a fresh temporary
 * directory. Tests write that file through enumerateServices and then read it back with
 * ServiceEnumerator::enumerate or tryEnumerate. The cases cover mapping numbers to words, clamping
 * numbers too large for an int, splitting the failure command, skipping drivers and unopenable
 * services, single failing query levels, damaged or missing files, copying a bundled sample on
 * first use, and the simulated manager's case-insensitive name lookup.
 */
#include "ServiceEnumerator.h"
#include "ServiceRecords.h"
#include "platform/SimulatedServiceControlManager.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Registering FailureAction lets it serve as a QTest data column for actionCount.
Q_DECLARE_METATYPE(FailureAction)

char *toString(const FailureAction &action)
{
    // QTest uses this overload to print a mismatching FailureAction as type and delay, for example
    // "reboot/500".
    return QTest::toString(QStringLiteral("%1/%2").arg(action.type).arg(action.delayMs));
}

// Enumeration over the simulated service database, written by each test.
class tst_ServiceEnumerator final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fullRecord();
    void words_data();
    void words();
    void resetPeriod_data();
    void resetPeriod();
    void actionCount_data();
    void actionCount();
    void largePreShutdownTimeout();
    void commandSplit_data();
    void commandSplit();
    void listing();
    void failingLevel_data();
    void failingLevel();
    void damagedDatabase_data();
    void damagedDatabase();
    void missingDatabase();
    void sampleOnFirstUse();
    void managerFindsNamesInAnyCase_data();
    void managerFindsNamesInAnyCase();

private:
    QList<ServiceInfo> enumerateServices(const QJsonArray &services);
    ServiceInfo enumerateOne(const QJsonObject &service);
    // The same path init() exports, so what a test writes here is exactly what the enumerator
    // reads.
    QString databasePath() const { return m_dir->filePath(QStringLiteral("scm.json")); }

    // Created in init and destroyed in cleanup, which deletes the directory together with any
    // database written into it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// One failure action as the database stores it: a numeric type and a delay in milliseconds. The
// rows read type 0 and 4 as "none", 1 as "restart" and 2 as "reboot".
QJsonObject action(int type, int delayMs)
{
    return {{"type", type}, {"delayMs", delayMs}};
}

// The database entry from which the enumeration must make everyFieldRecord().
QJsonObject fullService()
{
    // Every field differs from its default. The binary path quotes a program path with a blank
    // plus a quoted argument, and the description mixes quotes with non-ASCII text, so any lost
    // field or character shows up in fullRecord.
    return QJsonObject{
        {"name", "Full"},
        {"displayName", "Full Service"},
        {"serviceType", 0x110},
        {"startType", 2},
        {"errorControl", 2},
        {"delayedAutoStart", true},
        {"binaryPath", "\"C:\\Program Files\\Full\\full.exe\" -service \"a b\""},
        {"loadOrderGroup", "NetworkProvider"},
        {"dependencies", QJsonArray{"RPCSS", "+TDI"}},
        {"account", "NT AUTHORITY\\LocalService"},
        {"description", "Keeps \"everything\" in order — Größe, 東京"},
        {"failureActions", QJsonObject{{"resetPeriod", 172800},
                                       {"rebootMessage", "Going down"},
                                       {"command", "C:\\tools\\notify.exe --to admin"},
                                       {"actions", QJsonArray{action(1, 60000), action(3, 1000),
                                                              action(2, 5000), action(1, 9)}}}},
        {"sidType", 3},
        {"preshutdownTimeoutMs", 180000},
        {"requiredPrivileges", QJsonArray{"SeChangeNotifyPrivilege", "SeImpersonatePrivilege"}},
        {"launchProtected", 2},
        {"state", "running"},
    };
}

// A minimal own-process entry (0x10 reads "Own"), so that only the failure-actions object varies
// between rows.
QJsonObject withFailureActions(const QJsonObject &failureActions)
{
    return {{"name", "S"}, {"serviceType", 0x10}, {"failureActions", failureActions}};
}

} // namespace

void tst_ServiceEnumerator::init()
{
    // A new directory for each test means no database file exists until the test writes one;
    // missingDatabase depends on this.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // encodeName gives the path in the local 8-bit encoding that environment values use.
    qputenv("LEDGERWELL_SCM_DB", QFile::encodeName(databasePath()));
}

void tst_ServiceEnumerator::cleanup()
{
    // Unset before the directory is removed, so nothing run afterwards sees a path into a deleted
    // directory.
    qunsetenv("LEDGERWELL_SCM_DB");
    m_dir.reset();
}

QList<ServiceInfo> tst_ServiceEnumerator::enumerateServices(const QJsonArray &services)
{
    QFile file(databasePath());
    // On a failed open the list comes back empty, which the callers' name checks then reject.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // Wraps the entries in a top-level object under "services", the only layout the enumerator
    // accepts; the "array at top" row is rejected.
    file.write(QJsonDocument(QJsonObject{{"services", services}}).toJson());
    file.close();
    return ServiceEnumerator::enumerate();
}

ServiceInfo tst_ServiceEnumerator::enumerateOne(const QJsonObject &service)
{
    const QList<ServiceInfo> services = enumerateServices({service});
    // Any count other than exactly one gives a default ServiceInfo, so a skipped entry fails the
    // caller's serviceName comparison.
    return services.size() == 1 ? services.first() : ServiceInfo();
}

void tst_ServiceEnumerator::fullRecord()
{
    const ServiceInfo info = enumerateOne(fullService());
    const ServiceInfo expected = everyFieldRecord();
    // Field by field first, so that a failure names the field.
    QCOMPARE(info.serviceName, expected.serviceName);
    QCOMPARE(info.startType, expected.startType);
    QCOMPARE(info.dependencies, expected.dependencies);
    QCOMPARE(info.failureCommand, expected.failureCommand);
    QCOMPARE(info.failureCommandParams, expected.failureCommandParams);
    QCOMPARE(info.subsequentFailure.type, expected.subsequentFailure.type);
    QCOMPARE(info.description, expected.description);
    // operator== then also covers every field not compared one by one above.
    QVERIFY(info == expected);
}

void tst_ServiceEnumerator::words_data()
{
    QTest::addColumn<int>("serviceType");
    QTest::addColumn<int>("startType");
    QTest::addColumn<bool>("delayed");
    QTest::addColumn<QString>("typeWord");
    QTest::addColumn<QString>("startWord");

    // 0x110 carries an extra 0x100 bit on top of 0x10 and still reads "Own"; start type 2 without
    // the delayed flag reads "Auto".
    QTest::newRow("own interactive") << 0x110 << 2 << false << "Own"
                                     << "Auto";
    // 0x30 has both the own (0x10) and share (0x20) bits and reads "Own", so own wins. Type 2 with
    // the delayed flag reads "DelayedAuto".
    QTest::newRow("own and share") << 0x30 << 2 << true << "Own"
                                   << "DelayedAuto";
    QTest::newRow("share") << 0x20 << 3 << false << "Share"
                           << "Manual";
    // The delayed flag counts only with start type 2: with 3 it stays "Manual", with 4 "Disabled".
    QTest::newRow("manual with delayed flag") << 0x20 << 3 << true << "Share"
                                              << "Manual";
    QTest::newRow("disabled with delayed flag") << 0x10 << 4 << true << "Own"
                                                << "Disabled";
    // A start type outside the known values reads "Unknown".
    QTest::newRow("unknown start") << 0x10 << 7 << false << "Own"
                                   << "Unknown";
}

void tst_ServiceEnumerator::words()
{
    QFETCH(int, serviceType);
    QFETCH(int, startType);
    QFETCH(bool, delayed);
    const ServiceInfo info = enumerateOne({{"name", "S"},
                                           {"serviceType", serviceType},
                                           {"startType", startType},
                                           {"delayedAutoStart", delayed}});
    QTEST(info.serviceType, "typeWord");
    QTEST(info.startType, "startWord");
}

void tst_ServiceEnumerator::resetPeriod_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<int>("days");
    // Seconds become whole days, rounded down: 3600 gives 0, 259200 / 86400 gives 3, and 172799
    // gives 1, not 2.
    QTest::newRow("one hour") << qint64(3600) << 0;
    // 0xFFFFFFFF would divide to 49710 days but gives 0.
    QTest::newRow("INFINITE") << qint64(0xFFFFFFFF) << 0;
    QTest::newRow("three days") << qint64(259200) << 3;
    QTest::newRow("just under two days") << qint64(172799) << 1;
}

void tst_ServiceEnumerator::resetPeriod()
{
    QFETCH(qint64, seconds);
    const ServiceInfo info = enumerateOne(
        withFailureActions({{"resetPeriod", seconds}, {"actions", QJsonArray{action(1, 1000)}}}));
    QCOMPARE(info.serviceName, QStringLiteral("S"));
    QTEST(info.failureResetDays, "days");
}

void tst_ServiceEnumerator::actionCount_data()
{
    QTest::addColumn<QJsonArray>("actions");
    QTest::addColumn<FailureAction>("first");
    QTest::addColumn<FailureAction>("second");
    QTest::addColumn<FailureAction>("subsequent");

    const FailureAction unset;
    // No actions leave all three slots at FailureAction's defaults.
    QTest::newRow("none") << QJsonArray() << unset << unset << unset;
    QTest::newRow("one") << QJsonArray{action(2, 500)} << FailureAction{"reboot", 500} << unset
                         << unset;
    // A 3000000000 ms delay exceeds an int and clamps to 2147483647 instead of wrapping negative.
    QTest::newRow("delay beyond int")
        << QJsonArray{action(1, 0), QJsonObject{{"type", 1}, {"delayMs", 3000000000.0}}}
        << FailureAction{"restart", 0} << FailureAction{"restart", 2147483647} << unset;
    // Only three slots exist: the fourth action (2, 4) is dropped, and the third, of type 4, reads
    // "none" just as type 0 does.
    QTest::newRow("four") << QJsonArray{action(1, 1), action(0, 2), action(4, 3), action(2, 4)}
                          << FailureAction{"restart", 1} << FailureAction{"none", 2}
                          << FailureAction{"none", 3};
}

void tst_ServiceEnumerator::actionCount()
{
    QFETCH(QJsonArray, actions);
    const ServiceInfo info = enumerateOne(withFailureActions({{"actions", actions}}));
    QCOMPARE(info.serviceName, QStringLiteral("S"));
    QTEST(info.firstFailure, "first");
    QTEST(info.secondFailure, "second");
    QTEST(info.subsequentFailure, "subsequent");
}

void tst_ServiceEnumerator::largePreShutdownTimeout()
{
    // Beyond what the record's int holds: the largest it can hold, never a negative time-out.
    const ServiceInfo info = enumerateOne(
        {{"name", "S"}, {"serviceType", 0x10}, {"preshutdownTimeoutMs", 4294967295.0}});
    QCOMPARE(info.serviceName, QStringLiteral("S"));
    // 4294967295 clamps to 2147483647, the largest int.
    QCOMPARE(info.preShutdownTimeout, 2147483647);
}

void tst_ServiceEnumerator::commandSplit_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("params");

    // The command line is split at its first blank: the program before it, the rest as parameters.
    QTest::newRow("program and two arguments") << "notify.exe -a b"
                                               << "notify.exe"
                                               << "-a b";
    // Quotes are not honoured, so a quoted path containing a blank is cut inside the quotes.
    QTest::newRow("quoted path with a blank") << "\"C:\\Program Files\\x.exe\" /r"
                                              << "\"C:\\Program"
                                              << "Files\\x.exe\" /r";
    QTest::newRow("no blank") << "C:\\x.exe"
                              << "C:\\x.exe"
                              << "";
    // A blank at the very start is not taken as a separator: the whole line, blank included,
    // becomes the command.
    QTest::newRow("leading blank") << " x.exe -a"
                                   << " x.exe -a"
                                   << "";
    // A trailing blank splits off empty parameters, leaving the command without the blank.
    QTest::newRow("trailing blank") << "x.exe "
                                    << "x.exe"
                                    << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void tst_ServiceEnumerator::commandSplit()
{
    QFETCH(QString, commandLine);
    const ServiceInfo info = enumerateOne(withFailureActions({{"command", commandLine}}));
    QCOMPARE(info.serviceName, QStringLiteral("S"));
    QTEST(info.failureCommand, "command");
    QTEST(info.failureCommandParams, "params");
}

void tst_ServiceEnumerator::listing()
{
    // The "cannotOpen" fault makes this service impossible to open, so the enumeration leaves it
    // out.
    const QJsonObject unopenable{
        {"name", "Locked"}, {"serviceType", 0x10}, {"faults", QJsonObject{{"cannotOpen", true}}}};
    QJsonObject unreadable = fullService();
    unreadable["name"] = "Unreadable";
    // The "configUnreadable" fault keeps the entry listed but lets its configuration be read as
    // nothing.
    unreadable["faults"] = QJsonObject{{"configUnreadable", true}};

    // Types 0x01 and 0x02 are drivers and are dropped; the result keeps the database's order, not
    // order by name.
    const QList<ServiceInfo> services = enumerateServices({
        QJsonObject{{"name", "Zeta"}, {"displayName", "Last by name"}, {"serviceType", 0x20}},
        QJsonObject{{"name", "kbd"}, {"serviceType", 0x01}},  // kernel driver
        QJsonObject{{"name", "Ntfs"}, {"serviceType", 0x02}}, // file system driver
        unopenable,
        unreadable,
        QJsonObject{{"name", "Alpha"}, {"serviceType", 0x10}},
    });

    QStringList names;
    for (const ServiceInfo &info : services)
        names.append(info.serviceName);
    // The database's order, without drivers and without the service that cannot be opened.
    QCOMPARE(names, QStringList({"Zeta", "Unreadable", "Alpha"}));
    // An entry's display name is used when given.
    QCOMPARE(services.at(0).displayName, QStringLiteral("Last by name"));
    // Without a display name, the service name stands in for it.
    QCOMPARE(services.at(2).displayName, QStringLiteral("Alpha"));

    // An unreadable configuration leaves only the two names set, every other field at its default.
    ServiceInfo namesOnly;
    namesOnly.serviceName = "Unreadable";
    namesOnly.displayName = "Full Service";
    QVERIFY(services.at(1) == namesOnly);
}

void tst_ServiceEnumerator::failingLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("description") << 1;
    QTest::newRow("failure actions") << 2;
    QTest::newRow("delayed auto start") << 3;
    QTest::newRow("SID type") << 5;
    QTest::newRow("required privileges") << 6;
    QTest::newRow("pre-shutdown") << 7;
    QTest::newRow("launch protection") << 12;
}

void tst_ServiceEnumerator::failingLevel()
{
    QFETCH(int, level);
    QJsonObject service = fullService();
    // "failingLevels" makes that query level fail. The level numbers match the row names: 1
    // description, 2 failure actions and so on.
    service["faults"] = QJsonObject{{"failingLevels", QJsonArray{level}}};

    // Only the failing level's fields fall back to their defaults.
    ServiceInfo expected = everyFieldRecord();
    switch (level) {
    case 1:
        expected.description.clear();
        break;
    case 2:
        expected.failureResetDays = 0;
        expected.firstFailure = expected.secondFailure = expected.subsequentFailure = {};
        expected.failureCommand.clear();
        expected.failureCommandParams.clear();
        expected.failureRebootMessage.clear();
        break;
    case 3:
        // With the delayed-start level failing, start type 2 from the main configuration reads
        // plain "Auto".
        expected.startType = "Auto";
        break;
    case 5:
        expected.sidType.clear();
        break;
    case 6:
        expected.requiredPrivileges.clear();
        break;
    case 7:
        expected.preShutdownTimeout = 0;
        break;
    case 12:
        expected.launchProtected.clear();
        break;
    }
    // Every other level still reads normally, so the rest of the record matches
    // everyFieldRecord().
    QVERIFY(enumerateOne(service) == expected);
}

void tst_ServiceEnumerator::damagedDatabase_data()
{
    QTest::addColumn<QByteArray>("contents");
    // The valid "Good" entry followed by an unclosed list: not JSON by itself, and the prefix for
    // the rows below.
    const QByteArray good = R"({"services": [{"name": "Good", "serviceType": 16}, )";

    QTest::newRow("not JSON") << good;
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("array at top") << QByteArray(R"([{"name": "Good", "serviceType": 16}])");
    QTest::newRow("services not a list") << QByteArray(R"({"services": {"name": "Good"}})");
    // Each row below still holds the valid "Good" entry, yet one bad entry rejects the whole file.
    QTest::newRow("service without name") << good + R"({"serviceType": 16}]})";
    QTest::newRow("number as text") << good + R"({"name": "B", "serviceType": "16"}]})";
    QTest::newRow("negative number") << good + R"({"name": "B", "startType": -1}]})";
    // 4294967296 is one past the 32-bit range.
    QTest::newRow("number too large") << good + R"({"name": "B", "sidType": 4294967296}]})";
    QTest::newRow("fraction") << good + R"({"name": "B", "errorControl": 1.5}]})";
    QTest::newRow("unknown state") << good + R"({"name": "B", "state": "paused"}]})";
    QTest::newRow("dependency not text") << good + R"({"name": "B", "dependencies": [1]}]})";
    QTest::newRow("action not an object")
        << good + R"({"name": "B", "failureActions": {"actions": [1]}}]})";
}

void tst_ServiceEnumerator::damagedDatabase()
{
    QFETCH(QByteArray, contents);
    QFile file(databasePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();

    // enumerate() gives an empty list for damage, while tryEnumerate() gives no value, which tells
    // a damaged file apart from an empty machine.
    QVERIFY(ServiceEnumerator::enumerate().isEmpty());
    QVERIFY(!ServiceEnumerator::tryEnumerate()); // not a machine without services
    // Reading never repairs or replaces what it cannot understand.
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The damaged file stays byte for byte as written.
    QCOMPARE(file.readAll(), contents);
}

void tst_ServiceEnumerator::missingDatabase()
{
    // A database named by the environment is never created from the sample.
    QVERIFY(ServiceEnumerator::enumerate().isEmpty());
    QVERIFY(!QFile::exists(databasePath()));

    // A missing file counts as a machine with no services: tryEnumerate() still returns a value.
    QVERIFY(ServiceEnumerator::tryEnumerate().has_value());

    // A path that cannot be read as a file.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("scm.json")));
    QVERIFY(ServiceEnumerator::enumerate().isEmpty());
    QVERIFY(!ServiceEnumerator::tryEnumerate());
}

void tst_ServiceEnumerator::sampleOnFirstUse()
{
    // Without the variable, the enumerator falls back to a per-user data location, which
    // XDG_DATA_HOME points into the temporary directory.
    qunsetenv("LEDGERWELL_SCM_DB");
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->path()));
    const QString created =
        m_dir->filePath(QStringLiteral("Quorvantel/Ledgerwell/scm-database.json"));

    // All results are gathered before any check, because the environment must be restored first: a
    // failing QVERIFY returns at once and would otherwise leave XDG_DATA_HOME changed for later
    // tests.
    const QList<ServiceInfo> services = ServiceEnumerator::enumerate();
    const bool exists = QFile::exists(created);
    QFile sample(QStringLiteral(":/ledgerwell/sample-services.json"));
    const bool sampleRead = sample.open(QIODevice::ReadOnly);
    QFile copy(created);
    const bool copyRead = copy.open(QIODevice::ReadOnly);
    // The copy must be writable by its owner rather than keep the resource's read-only
    // permissions.
    const bool writable = copy.permissions().testFlag(QFileDevice::WriteOwner);
    const bool identical = sample.readAll() == copy.readAll();

    if (dataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);

    QVERIFY(exists && sampleRead && copyRead);
    QVERIFY(identical);
    QVERIFY(writable);
    // A believable machine: every kind of entry the enumeration handles turns up.
    QVERIFY(services.size() >= 200);
    QSet<QString> startTypes, serviceTypes, sidTypes, launchProtection;
    bool groupDependency = false, quotedPathWithArguments = false, rebootAction = false;
    bool quoteInDescription = false, nonAscii = false, runCommand = false, privileges = false;
    for (const ServiceInfo &info : services) {
        startTypes.insert(info.startType);
        serviceTypes.insert(info.serviceType);
        sidTypes.insert(info.sidType);
        launchProtection.insert(info.launchProtected);
        for (const QString &dependency : info.dependencies)
            groupDependency = groupDependency || dependency.startsWith(u'+');
        quotedPathWithArguments = quotedPathWithArguments
                                  || (info.binaryPath.startsWith(u'"')
                                      && info.binaryPath.contains(QStringLiteral("\" ")));
        quoteInDescription = quoteInDescription || info.description.contains(u'"');
        for (const QChar c : info.description)
            nonAscii = nonAscii || c.unicode() > 127;
        runCommand = runCommand || !info.failureCommandParams.isEmpty();
        privileges = privileges || !info.requiredPrivileges.isEmpty();
        rebootAction = rebootAction || info.subsequentFailure.type == u"reboot";
    }
    QCOMPARE(startTypes, QSet<QString>({"Auto", "DelayedAuto", "Manual", "Disabled"}));
    QCOMPARE(serviceTypes, QSet<QString>({"Own", "Share"}));
    QCOMPARE(sidTypes, QSet<QString>({"None", "Unrestricted", "Restricted"}));
    QCOMPARE(launchProtection, QSet<QString>({"None", "Windows", "Antimalware"}));
    QVERIFY(groupDependency && quotedPathWithArguments && quoteInDescription && nonAscii);
    QVERIFY(runCommand && privileges && rebootAction);
}

void tst_ServiceEnumerator::managerFindsNamesInAnyCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("binaryPath"); // of the service found; empty: none

    QTest::newRow("same case") << "Spooler"
                               << "C:\\spooler.exe";
    QTest::newRow("other case") << "sPOOLER"
                                << "C:\\spooler.exe";
    QTest::newRow("non-ASCII") << "ärger"
                               << "C:\\aerger.exe";
    QTest::newRow("outside the BMP") << QString::fromUtf8("\xf0\x90\x90\xb7x") << "C:\\deseret.exe";
    // Of two services whose names differ only in case, the first, as Windows finds one.
    QTest::newRow("first of two") << "twin"
                                  << "C:\\first.exe";
    QTest::newRow("unknown") << "Spooler2" << QString();
}

void tst_ServiceEnumerator::managerFindsNamesInAnyCase()
{
    QFETCH(QString, name);
    QFETCH(QString, binaryPath);
    // Every entry is an own-process service (16 is 0x10), differing only in name and binary path.
    auto service = [](const QString &serviceName, const QString &path) {
        return QJsonObject{{"name", serviceName}, {"serviceType", 16}, {"binaryPath", path}};
    };
    // Writes the database; a non-empty result confirms it parsed before the manager looks names
    // up.
    QVERIFY(!enumerateServices(
                 {service("Spooler", "C:\\spooler.exe"), service("ÄRGER", "C:\\aerger.exe"),
                  // DESERET CAPITAL LETTER LONG I, lower case U+10437 above
                  service(QString::fromUtf8("\xf0\x90\x90\x8fX"), "C:\\deseret.exe"),
                  service("Twin", "C:\\first.exe"), service("TWIN", "C:\\second.exe")})
                 .isEmpty());

    // The lookups below expect this manager over the shared simulated database to see the five
    // entries just written.
    platform::SimulatedServiceControlManager manager(platform::SimulatedServiceDatabase::shared());
    QVERIFY(manager.open());
    // UTF-16 carries the non-BMP name as a surrogate pair, so the case-insensitive match must
    // handle characters beyond single code units. With "Twin" and "TWIN", the first in database
    // order is found.
    const platform::ServiceHandle handle = manager.openService(name.toStdU16String());
    // A handle is expected exactly when the row names a binary path; "Spooler2" matches nothing.
    QCOMPARE(handle != nullptr, !binaryPath.isEmpty());
    if (!handle)
        return;
    platform::RawServiceConfig config;
    QVERIFY(manager.queryConfig(handle, config));
    QCOMPARE(QString::fromStdU16String(config.binaryPath), binaryPath);
    // Only reached with an open handle, since the unknown row returns above without one.
    manager.closeService(handle);
}

QTEST_GUILESS_MAIN(tst_ServiceEnumerator)
#include "tst_serviceenumerator.moc"
