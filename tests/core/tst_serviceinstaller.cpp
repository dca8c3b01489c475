/*
 * Exercises ServiceInstaller against a SimulatedMachine whose service database is written as JSON
 * entries and whose sc tool can be wrapped with shell code that intercepts chosen subcommands.
 * Each test writes entries, may wrap sc, then checks both what the installer reports and what
 * ServiceEnumerator reads back afterwards. The tests keep the installer's order of calls:
 * findExisting to learn which names already exist, backUpExisting to save those services, then
 * install for each record. run and stateNumber are also tested alone, covering how a tool run is
 * classified and how a state number is read from query output.
 */
#include "ServiceInstaller.h"

#include "Ledgerwell.h"
#include "ServiceAccount.h"
#include "ServiceEnumerator.h"
#include "ServiceRecords.h"
#include "SimulatedMachine.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

namespace {

// Builds a Query-step command that runs the script through sh -c, with the script passed as one
// quoted argument, so run can be tested on any exit code, output or signal without involving the
// sc tool.
ServiceCommand shell(const QString &script)
{
    return {ServiceCommand::Step::Query,
            QStringLiteral("sh"),
            {{QStringLiteral("-c"), CommandArgument::Form::Keyword},
             {script, CommandArgument::Form::Quoted}}};
}

// Returns the entry marked running; stopTimeMs sets how long the simulated machine takes to stop
// it, so 0 stops at once, 600 fits within default waits, and 600000 outlasts the 800 ms stop wait
// of shortWaits.
QJsonObject running(QJsonObject service, int stopTimeMs)
{
    service["state"] = "running";
    service["stopTimeMs"] = stopTimeMs;
    return service;
}

// Waits of 800 ms for the stop and for the removal, polled every 50 ms, so tests that expect a
// timeout end quickly; every field not set here, such as changeMs, keeps the Timeouts default
// unless a test sets it itself.
ServiceInstaller::Timeouts shortWaits()
{
    ServiceInstaller::Timeouts timeouts;
    timeouts.stopWaitMs = 800;
    timeouts.removalWaitMs = 800;
    timeouts.pollMs = 50;
    return timeouts;
}

} // namespace

// Each private slot is one test; QtTest calls init before and cleanup after each of them, and a
// slot ending in _data supplies the rows for the slot of the same name.
class tst_ServiceInstaller final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void runOutcome_data();
    void runOutcome();
    void runThatHangsTimesOut();
    void stateNumber_data();
    void stateNumber();
    void createsNewServicesWithEveryStep();
    void findExistingNeedsTheTool();
    void replacesARunningServiceOnceStoppedAndSavesIt();
    void serviceThatDoesNotStopIsLeftAlone();
    void serviceGoneSinceTheExistencePassIsCreated();
    void failedCreateRestoresThePreviousService();
    void failedFollowUpIsReported();
    void unreadableServiceIsNotBackedUp();
    void sameNameTwiceIsNotReplacedTwice_data();
    void sameNameTwiceIsNotReplacedTwice();
    void replacesAServiceNamedInOtherCase();
    void backupHolds_data();
    void backupHolds();
    void backupFolderThatCannotBeCreated();
    void heldOpenServiceIsOnlyMarkedForDeletion();
    void stopRefusedAtOnceLeavesTheServiceAlone_data();
    void stopRefusedAtOnceLeavesTheServiceAlone();
    void unreadableStateAfterDeleteLetsTheCreateDecide_data();
    void unreadableStateAfterDeleteLetsTheCreateDecide();
    void createThatRunsOutOfTimeIsReportedAsCreated();
    void restoreStartsARunningServiceAgain_data();
    void restoreStartsARunningServiceAgain();
    void serviceThatStaysIsStartedAgain_data();
    void serviceThatStaysIsStartedAgain();

private:
    // The machine for the current test, rebuilt by init so that no database or sc wrapper carries
    // over from one test to the next.
    std::unique_ptr<SimulatedMachine> m_env;
};

void tst_ServiceInstaller::init()
{
    m_env = std::make_unique<SimulatedMachine>(SimulatedMachine::Tools::StandInsOnPath);
    QVERIFY(m_env->isValid());
    // Every test starts from an empty service database and adds its own entries.
    QVERIFY(m_env->writeDatabase({}));
}

void tst_ServiceInstaller::cleanup()
{
    m_env.reset();
    // newBackupPath places backups under the app-data location, so removing it keeps one test's
    // backup files from being seen by the next.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
}

// The message is filled only when a run does not succeed: standard error is used when it has text,
// otherwise standard output, with lines trimmed, empty lines dropped and the rest joined by single
// spaces. So 'bad\n  thing\n' becomes "bad thing", and the output with a blank line after "FAILED
// 1072:" becomes one line.
void tst_ServiceInstaller::runOutcome_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("success") << "echo fine" << int(ToolRun::Outcome::Succeeded) << 0 << "";
    QTest::newRow("standard error first") << "echo out; printf 'bad\\n  thing\\n' >&2; exit 3"
                                          << int(ToolRun::Outcome::Failed) << 3 << "bad thing";
    QTest::newRow("standard output when error is empty")
        << "printf '[SC] DeleteService FAILED 1072:\\n\\nMarked for deletion.\\n'; exit 72"
        << int(ToolRun::Outcome::Failed) << 72
        << "[SC] DeleteService FAILED 1072: Marked for deletion.";
    QTest::newRow("silent failure") << "exit 5" << int(ToolRun::Outcome::Failed) << 5 << "";
    // A process killed by a signal is Crashed, not Failed, and reports exit code 0 with an empty
    // message.
    QTest::newRow("crash") << "kill -SEGV $$" << int(ToolRun::Outcome::Crashed) << 0 << "";
}

void tst_ServiceInstaller::runOutcome()
{
    QFETCH(QString, script);
    QFETCH(int, outcome);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    // A default-constructed installer; the 5000 ms limit is far beyond what any of these scripts
    // needs.
    const ToolRun run = ServiceInstaller().run(shell(script), 5000);
    QCOMPARE(int(run.outcome), outcome);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.message, message);
}

void tst_ServiceInstaller::runThatHangsTimesOut()
{
    int idleCalls = 0;
    ServiceInstaller installer;
    // The callback must be called at least once while run waits out the 300 ms limit on a script
    // that sleeps 10 s.
    installer.setIdleCallback([&idleCalls] { ++idleCalls; });
    const ToolRun run = installer.run(shell("sleep 10"), 300);
    QCOMPARE(run.outcome, ToolRun::Outcome::TimedOut);
    // The result carries the limit that ran out.
    QCOMPARE(run.timeoutMs, 300);
    QVERIFY(idleCalls > 0);

    // A program that cannot be found on PATH gives NotStarted, with a message saying why, instead
    // of Failed.
    const ToolRun missing =
        installer.run({ServiceCommand::Step::Query, QStringLiteral("no-such-tool-here"), {}}, 300);
    QCOMPARE(missing.outcome, ToolRun::Outcome::NotStarted);
    QVERIFY(!missing.message.isEmpty());
}

// The state line is found whatever the label's language, STATE in the English row and STATUS in
// the German one, and -1 comes back when there is none. The earlier TYPE or TYP line also holds a
// number (110, 10), yet 4 and 1 are expected, so the number must come from the state line and not
// from the first number in the output.
void tst_ServiceInstaller::stateNumber_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("state");

    QTest::newRow("English") << "\nSERVICE_NAME: Spooler\n        TYPE               : 110  "
                                "WIN32_OWN_PROCESS  (interactive)\n        STATE              : "
                                "4  RUNNING\n        WIN32_EXIT_CODE    : 0  (0x0)\n"
                             << 4;
    QTest::newRow("German") << "SERVICE_NAME: Spooler\n        TYP                : 10  "
                               "WIN32_OWN_PROCESS\n        STATUS             : 1  STOPPED\n"
                            << 1;
    QTest::newRow("pending") << "        STATE              : 3  STOP_PENDING \n" << 3;
    QTest::newRow("no state") << "[SC] EnumQueryServicesStatus:OpenService FAILED 5:\n" << -1;
}

void tst_ServiceInstaller::stateNumber()
{
    QFETCH(QString, output);
    QFETCH(int, state);
    QCOMPARE(ServiceInstaller::stateNumber(output), state);
}

// With an empty database, findExisting succeeds and finds nothing, so both records are created
// without any backup. The Plain record carries Unknown service type and error control; after
// install the enumerator must report Own and Normal for them, and its empty account may read back
// empty or as LocalSystem.
void tst_ServiceInstaller::createsNewServicesWithEveryStep()
{
    const ServiceInfo service = serviceWithEveryField("AcmeAgent");
    ServiceInfo plain = importedService("Plain", QString(), "Auto", QString(), "C:\\plain.exe");
    plain.serviceType = QStringLiteral("Unknown");
    plain.errorControl = QStringLiteral("Unknown");

    ServiceInstaller installer;
    QVERIFY(installer.findExisting({service, plain}));
    QVERIFY(installer.existingNames().isEmpty());
    for (const ServiceInfo &record : {service, plain}) {
        const ServiceInstaller::Result result = installer.install(record);
        QCOMPARE(result.status, ServiceInstaller::Result::Status::Installed);
        QVERIFY(result.failedFollowUps.isEmpty());
        QCOMPARE(result.restore, ServiceInstaller::Result::Restore::NotNeeded);
    }

    const QList<ServiceInfo> now = ServiceEnumerator::enumerate();
    QCOMPARE(serviceNames(now), QStringList({"AcmeAgent", "Plain"}));
    // The record with every field set must read back equal field for field, which only holds if
    // every follow-up step took effect.
    QCOMPARE(now.at(0), service);
    QCOMPARE(now.at(1).startType, QStringLiteral("Auto"));
    QCOMPARE(now.at(1).serviceType, QStringLiteral("Own"));
    QCOMPARE(now.at(1).errorControl, QStringLiteral("Normal"));
    QVERIFY(now.at(1).accountName.isEmpty() || now.at(1).accountName == u"LocalSystem");
}

void tst_ServiceInstaller::findExistingNeedsTheTool()
{
    QVERIFY(m_env->writeDatabase({simulatedService("Spooler", "Print Spooler", "C:\\sp.exe")}));
    ServiceInstaller installer;
    QVERIFY(installer.findExisting(
        {importedService("New"), importedService("Spooler"), importedService("Spooler")}));
    // The duplicate Spooler in the input is reported once, and New, which does not exist, is not
    // reported.
    QCOMPARE(installer.existingNames(), QStringList({"Spooler"}));

    // Only "does not exist" tells that a service is new; access denied tells nothing.
    ToolRun failed;
    // The wrapper makes only the query subcommand fail with code 5; findExisting then returns
    // false, fills the ToolRun it is given, and clears existingNames instead of keeping the
    // Spooler found before.
    QVERIFY(m_env->wrapStandIn("sc", "if [ \"$1\" = query ]; then echo '[SC] OpenService FAILED "
                                     "5:'; echo; echo 'Access is denied.'; exit 5; fi"));
    QVERIFY(!installer.findExisting({importedService("New")}, &failed));
    QCOMPARE(failed.outcome, ToolRun::Outcome::Failed);
    QVERIFY2(failed.message.contains("FAILED 5"), qPrintable(failed.message));
    QVERIFY(installer.existingNames().isEmpty());

    // With PATH pointing nowhere, sc cannot be started at all, which findExisting reports through
    // a NotStarted run.
    qputenv("PATH", "/nonexistent");
    QVERIFY(!installer.findExisting({importedService("Spooler")}, &failed));
    QCOMPARE(failed.outcome, ToolRun::Outcome::NotStarted);
    QVERIFY(installer.existingNames().isEmpty());
}

void tst_ServiceInstaller::replacesARunningServiceOnceStoppedAndSavesIt()
{
    // The old service is running and takes 600 ms to stop, so install has to stop it before the
    // delete.
    QJsonObject old = running(simulatedService("Spooler", "Old Spooler", "C:\\old.exe"), 600);
    old["description"] = "The old one.";
    QVERIFY(m_env->writeDatabase({old}));
    const ServiceInfo before = ServiceEnumerator::enumerate().constFirst();
    const ServiceInfo replacement = serviceWithEveryField("Spooler");

    // The full waits: a busy machine must not turn a slow stop into a failure here.
    ServiceInstaller installer;
    QVERIFY(installer.findExisting({replacement}));
    QCOMPARE(installer.existingNames(), QStringList({"Spooler"}));

    // The backup path lies in the app-data folder with today's date in its file name; once that
    // file is written, a new call returns a different path, so an earlier backup is not
    // overwritten.
    const QString backup = ServiceInstaller::newBackupPath();
    QVERIFY(backup.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    QVERIFY(QFileInfo(backup).fileName().contains(QDate::currentDate().toString("yyyy-MM-dd")));
    QStringList unreadable;
    QString error;
    // The backup must read back through Ledgerwell::importFromJson as exactly the service
    // enumerated before anything changed.
    QVERIFY2(installer.backUpExisting(backup, &unreadable, &error), qPrintable(error));
    QCOMPARE(Ledgerwell::importFromJson(backup), QList<ServiceInfo>({before}));
    QVERIFY(ServiceInstaller::newBackupPath() != backup);

    const ServiceInstaller::Result result = installer.install(replacement);
    QCOMPARE(result.status, ServiceInstaller::Result::Status::Installed);
    const QList<ServiceInfo> now = ServiceEnumerator::enumerate();
    QCOMPARE(now.size(), 1);
    // The running service was stopped, deleted and created anew: one entry remains, equal to the
    // replacement.
    QCOMPARE(now.constFirst(), replacement);
}

void tst_ServiceInstaller::serviceThatDoesNotStopIsLeftAlone()
{
    // 600000 ms to stop is far beyond the 800 ms stop wait, so install gives up with StopTimedOut
    // before any delete is tried.
    QVERIFY(m_env->writeDatabase(
        {running(simulatedService("Stuck", "Stuck", "C:\\stuck.exe"), 600000)}));
    const QList<ServiceInfo> before = ServiceEnumerator::enumerate();

    ServiceInstaller installer;
    installer.setTimeouts(shortWaits());
    QVERIFY(installer.findExisting({importedService("Stuck")}));
    QVERIFY(installer.backUpExisting(ServiceInstaller::newBackupPath(), nullptr, nullptr));
    const ServiceInstaller::Result result = installer.install(importedService("Stuck"));
    QCOMPARE(result.status, ServiceInstaller::Result::Status::StopTimedOut);
    QCOMPARE(ServiceEnumerator::enumerate(), before); // still there, not marked for deletion
}

void tst_ServiceInstaller::serviceGoneSinceTheExistencePassIsCreated()
{
    // The service exists for findExisting and the backup, then the database is emptied, so install
    // meets a name that is already gone and must still end Installed with the new display name.
    QVERIFY(m_env->writeDatabase({simulatedService("Acme", "Old", "C:\\old.exe")}));
    ServiceInstaller installer;
    installer.setTimeouts(shortWaits());
    QVERIFY(installer.findExisting({importedService("Acme")}));
    QVERIFY(installer.backUpExisting(ServiceInstaller::newBackupPath(), nullptr, nullptr));
    QVERIFY(m_env->writeDatabase({}));

    const ServiceInstaller::Result result = installer.install(importedService("Acme", "New"));
    QCOMPARE(result.status, ServiceInstaller::Result::Status::Installed);
    QCOMPARE(ServiceEnumerator::enumerate().constFirst().displayName, QStringLiteral("New"));
}

void tst_ServiceInstaller::failedCreateRestoresThePreviousService()
{
    // Description and failure actions are set so that the restore is checked on more than the
    // basic fields: after the refused create, the enumerator must return exactly the list it
    // returned before.
    QJsonObject old = simulatedService("Acme", "Old Acme", "C:\\acme.exe");
    old["description"] = "Kept safe.";
    old["failureActions"] =
        QJsonObject{{"resetPeriod", 86400},
                    {"actions", QJsonArray{QJsonObject{{"type", 1}, {"delayMs", 1000}},
                                           QJsonObject{{"type", 0}, {"delayMs", 0}},
                                           QJsonObject{{"type", 0}, {"delayMs", 0}}}}};
    QVERIFY(m_env->writeDatabase({old}));
    const QList<ServiceInfo> before = ServiceEnumerator::enumerate();

    // A boot start is only for drivers: the tool refuses to create this one.
    ServiceInfo broken = importedService("Acme", "New Acme", "Boot");
    ServiceInstaller installer;
    QVERIFY(installer.findExisting({broken}));
    QVERIFY(installer.backUpExisting(ServiceInstaller::newBackupPath(), nullptr, nullptr));
    const ServiceInstaller::Result result = installer.install(broken);
    QCOMPARE(result.status, ServiceInstaller::Result::Status::CreateFailed);
    // failedRun holds the create's own run, whose message carries the tool's FAILED text; Restored
    // shows the backup was used to bring the old service back.
    QCOMPARE(result.failedRun.outcome, ToolRun::Outcome::Failed);
    QVERIFY2(result.failedRun.message.contains("FAILED"), qPrintable(result.failedRun.message));
    QCOMPARE(result.restore, ServiceInstaller::Result::Restore::Restored);
    QCOMPARE(ServiceEnumerator::enumerate(), before);
}

void tst_ServiceInstaller::failedFollowUpIsReported()
{
    // An unrecognised sidType makes only the sidtype follow-up fail; the service still counts as
    // Installed, and failedFollowUps names that step and keeps the tool's message.
    ServiceInfo service = serviceWithEveryField("Acme");
    service.sidType = QStringLiteral("Odd");
    ServiceInstaller installer;
    QVERIFY(installer.findExisting({service}));
    const ServiceInstaller::Result result = installer.install(service);
    QCOMPARE(result.status, ServiceInstaller::Result::Status::Installed);
    QCOMPARE(result.failedFollowUps.size(), 1);
    QCOMPARE(result.failedFollowUps.first().stepName, QStringLiteral("sidtype"));
    QVERIFY(!result.failedFollowUps.first().run.message.isEmpty());
    // The steps after it still ran.
    QCOMPARE(ServiceEnumerator::enumerate().constFirst().requiredPrivileges,
             service.requiredPrivileges);
}

void tst_ServiceInstaller::unreadableServiceIsNotBackedUp()
{
    QJsonObject locked = simulatedService("Locked", "Locked", "C:\\locked.exe");
    // The configUnreadable fault lets the service be found by name while its configuration cannot
    // be read.
    locked["faults"] = QJsonObject{{"configUnreadable", true}};
    QVERIFY(m_env->writeDatabase({locked}));

    ServiceInstaller installer;
    QVERIFY(installer.findExisting({importedService("Locked")}));
    QCOMPARE(installer.existingNames(), QStringList({"Locked"}));
    const QString backup = ServiceInstaller::newBackupPath();
    QStringList unreadable;
    // backUpExisting fails, lists the service it could not read, and writes no backup file at all,
    // not even a partial one.
    QVERIFY(!installer.backUpExisting(backup, &unreadable, nullptr));
    QCOMPARE(unreadable, QStringList({"Locked"}));
    QVERIFY(!QFileInfo::exists(backup));

    // Without a saved copy the installer does not replace it.
    const ServiceInstaller::Result result = installer.install(importedService("Locked"));
    QCOMPARE(result.status, ServiceInstaller::Result::Status::NotSaved);
    // The entry keeps its old binary path, so the service was neither deleted nor created again.
    QVERIFY(m_env->databaseEntries().first().toObject().value("binaryPath") == "C:\\locked.exe");
}

// Names match without regard to case, so the second record names the same service in both rows.
void tst_ServiceInstaller::sameNameTwiceIsNotReplacedTwice_data()
{
    QTest::addColumn<QString>("secondName");
    QTest::newRow("same spelling") << "Acme";
    QTest::newRow("other case") << "ACME";
}

// Both records name one existing service. The first install replaces it; the second is not stopped
// or deleted again, so its create meets the service just made and fails with nothing to restore,
// and First stays.
void tst_ServiceInstaller::sameNameTwiceIsNotReplacedTwice()
{
    QFETCH(QString, secondName);
    QVERIFY(m_env->writeDatabase({simulatedService("Acme", "Old", "C:\\old.exe")}));
    const ServiceInfo first = importedService("Acme", "First", "Auto");
    const ServiceInfo second = importedService(secondName, "Second", "Auto");

    ServiceInstaller installer;
    QVERIFY(installer.findExisting({first, second}));
    QVERIFY(installer.backUpExisting(ServiceInstaller::newBackupPath(), nullptr, nullptr));
    QCOMPARE(installer.install(first).status, ServiceInstaller::Result::Status::Installed);
    const ServiceInstaller::Result again = installer.install(second);
    QCOMPARE(again.status, ServiceInstaller::Result::Status::CreateFailed);
    QCOMPARE(again.restore, ServiceInstaller::Result::Restore::NotNeeded);
    QCOMPARE(ServiceEnumerator::enumerate().constFirst().displayName, QStringLiteral("First"));
}

// findExisting matches the record's spelling "spooler" to the existing Spooler and reports the
// record's spelling, while the backup holds the service as enumerated; after install the service
// carries the record's spelling.
void tst_ServiceInstaller::replacesAServiceNamedInOtherCase()
{
    QVERIFY(m_env->writeDatabase({simulatedService("Spooler", "Old Spooler", "C:\\old.exe")}));
    const ServiceInfo before = ServiceEnumerator::enumerate().constFirst();
    const ServiceInfo record = importedService("spooler", "New Spooler", "Auto");

    ServiceInstaller installer;
    installer.setTimeouts(shortWaits());
    QVERIFY(installer.findExisting({record}));
    QCOMPARE(installer.existingNames(), QStringList({"spooler"}));
    const QString backup = ServiceInstaller::newBackupPath();
    QStringList unreadable;
    QString error;
    QVERIFY2(installer.backUpExisting(backup, &unreadable, &error), qPrintable(error));
    QCOMPARE(Ledgerwell::importFromJson(backup), QList<ServiceInfo>({before}));

    QCOMPARE(installer.install(record).status, ServiceInstaller::Result::Status::Installed);
    const QList<ServiceInfo> now = ServiceEnumerator::enumerate();
    QCOMPARE(serviceNames(now), QStringList({"spooler"})); // the record's own spelling
    QCOMPARE(now.constFirst().displayName, QStringLiteral("New Spooler"));
}

// backupHolds accepts a file holding at least the given services, in any order and with extra
// ones, and otherwise returns false with a reason that must start with the row's text. A name that
// differs only in case counts as missing here, unlike in findExisting.
void tst_ServiceInstaller::backupHolds_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: no file at all
    QTest::addColumn<QString>("why");         // empty: the backup holds everything

    const ServiceInfo a = importedService("A", "Alpha", "Auto", "LocalSystem", "C:\\a.exe", "x");
    const ServiceInfo b = importedService("B", "Beta");
    // Writes the services through Ledgerwell::exportToJson to a temporary file and returns its
    // bytes, so the rows hold the format the export produces; the file is removed afterwards.
    auto json = [](const QList<ServiceInfo> &services) {
        const QString path = QDir::temp().filePath("ledgerwell-backup-row.json");
        Ledgerwell::exportToJson(path, services);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        file.remove();
        return bytes;
    };
    ServiceInfo changed = b;
    changed.description = QStringLiteral("other");
    ServiceInfo otherCase = b;
    otherCase.serviceName = QStringLiteral("b");

    QTest::newRow("holds both") << json({b, a}) << "";
    QTest::newRow("and more") << json({a, b, importedService("C")}) << "";
    QTest::newRow("no file") << QByteArray() << "it cannot be opened";
    // One space, so that a file exists but holds no JSON.
    QTest::newRow("empty file") << QByteArray(" ") << "it is not valid JSON";
    // Only the first 300 bytes of an export of A and B; the row expects these to fail to parse.
    QTest::newRow("cut short") << json({a, b}).left(300) << "it is not valid JSON";
    QTest::newRow("not a list") << QByteArray("{}") << "it holds no list of services";
    QTest::newRow("one missing") << json({a}) << "the service B is missing";
    QTest::newRow("name in other case") << json({a, otherCase}) << "the service B is missing";
    QTest::newRow("field differs")
        << json({a, changed}) << "the field \"Description\" of the service B differs";
}

// A row with contents writes them to backup.json; an empty row leaves no file. The result must be
// true exactly when why is empty, and a failure's reason must start with why, so the rest of the
// reason may add detail.
void tst_ServiceInstaller::backupHolds()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, why);
    const QString path = m_env->filePath("backup.json");
    if (!contents.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
    }
    const QList<ServiceInfo> services{
        importedService("A", "Alpha", "Auto", "LocalSystem", "C:\\a.exe", "x"),
        importedService("B", "Beta")};
    QString reason;
    QCOMPARE(ServiceInstaller::backupHolds(path, services, &reason), why.isEmpty());
    QVERIFY2(why.isEmpty() ? reason.isEmpty() : reason.startsWith(why), qPrintable(reason));
}

void tst_ServiceInstaller::backupFolderThatCannotBeCreated()
{
    QVERIFY(m_env->writeDatabase({simulatedService("Acme", "Acme", "C:\\acme.exe")}));
    // A plain file named blocker makes blocker/backups impossible to create, because one part of
    // that path is not a directory.
    QFile blocker(m_env->filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = m_env->filePath("blocker/backups");

    ServiceInstaller installer;
    QVERIFY(installer.findExisting({importedService("Acme")}));
    QString error;
    QVERIFY(!installer.backUpExisting(ServiceInstaller::newBackupPath(folder), nullptr, &error));
    // The reason, not the folder's path a second time.
    QCOMPARE(error, QStringLiteral("Cannot create the folder %1: Not a directory.")
                        .arg(QDir::toNativeSeparators(folder)));
    // Without a backup, install refuses to replace the existing service.
    QCOMPARE(installer.install(importedService("Acme")).status,
             ServiceInstaller::Result::Status::NotSaved);
}

void tst_ServiceInstaller::heldOpenServiceIsOnlyMarkedForDeletion()
{
    // A heldOpen service accepts the delete but is only marked for it: install reports
    // MarkedForDeletion with the 1072 message, makes no restore, and the service still enumerates
    // as before.
    QJsonObject held = simulatedService("Held", "Held", "C:\\held.exe");
    held["heldOpen"] = true;
    QVERIFY(m_env->writeDatabase({held}));
    const ServiceInfo before = ServiceEnumerator::enumerate().constFirst();

    // With the installer's own waits: a held service stays held, so it is not waited for at length.
    ServiceInstaller installer;
    QVERIFY(installer.findExisting({importedService("Held", "New")}));
    QVERIFY(installer.backUpExisting(ServiceInstaller::newBackupPath(), nullptr, nullptr));
    const ServiceInstaller::Result result = installer.install(importedService("Held", "New"));
    QCOMPARE(result.status, ServiceInstaller::Result::Status::MarkedForDeletion);
    QVERIFY2(result.failedRun.message.contains("1072"), qPrintable(result.failedRun.message));
    QCOMPARE(result.restore, ServiceInstaller::Result::Restore::NotNeeded);
    QCOMPARE(ServiceEnumerator::enumerate(), QList<ServiceInfo>({before}));
    QVERIFY(m_env->databaseEntries().first().toObject().value("markedForDeletion").toBool());

    // Once released it goes, as Windows removes it then.
    QVERIFY(m_env->changeEntry("Held", {{"heldOpen", false}}));
    QVERIFY(ServiceEnumerator::enumerate().isEmpty());
}

void tst_ServiceInstaller::stopRefusedAtOnceLeavesTheServiceAlone_data()
{
    QTest::addColumn<QJsonArray>("services");
    QTest::addColumn<QString>("error");

    // Both services stop at once when asked, so the only thing that can stop the stop is a
    // refusal.
    const QJsonObject target = running(simulatedService("Target", "Target", "C:\\t.exe"), 0);
    QJsonObject dependent = running(simulatedService("User", "User", "C:\\u.exe"), 0);
    // The dependency is spelled TARGET, so the simulated machine must match it to Target
    // regardless of case for the stop to be refused.
    dependent["dependencies"] = QJsonArray{"TARGET"};
    QJsonObject unstoppable = target;
    unstoppable["notStoppable"] = true;
    QTest::newRow("dependent services running") << QJsonArray{target, dependent} << "1051";
    // Each row's code must appear after FAILED in the stop's message.
    QTest::newRow("cannot be stopped") << QJsonArray{unstoppable} << "1052";
}

void tst_ServiceInstaller::stopRefusedAtOnceLeavesTheServiceAlone()
{
    QFETCH(QJsonArray, services);
    QFETCH(QString, error);
    QVERIFY(m_env->writeDatabase(services));
    const QList<ServiceInfo> before = ServiceEnumerator::enumerate();
    // The raw entries are compared as well, so the refused stop may leave no change even in the
    // running state.
    const QJsonArray entriesBefore = m_env->databaseEntries();

    // A refusal waited out would end as StopTimedOut.
    ServiceInstaller installer;
    installer.setTimeouts(shortWaits());
    QVERIFY(installer.findExisting({importedService("Target")}));
    QVERIFY(installer.backUpExisting(ServiceInstaller::newBackupPath(), nullptr, nullptr));
    const ServiceInstaller::Result result = installer.install(importedService("Target", "New"));
    QCOMPARE(result.status, ServiceInstaller::Result::Status::StopRefused);
    QVERIFY2(result.failedRun.message.contains("FAILED " + error),
             qPrintable(result.failedRun.message));
    QCOMPARE(ServiceEnumerator::enumerate(), before);
    QCOMPARE(m_env->databaseEntries(), entriesBefore);
}

void tst_ServiceInstaller::unreadableStateAfterDeleteLetsTheCreateDecide_data()
{
    QTest::addColumn<bool>("deleteTakes");

    QTest::newRow("service gone") << true;
    // The delete answered but did not take: the create meets the old service.
    QTest::newRow("service still there") << false;
}

// After the delete, every query fails with 1115, so the installer cannot read whether the service
// is gone and must go on to the create, whose result decides: Installed when the delete took,
// CreateFailed when the old service is still there.
void tst_ServiceInstaller::unreadableStateAfterDeleteLetsTheCreateDecide()
{
    QFETCH(bool, deleteTakes);
    QVERIFY(m_env->writeDatabase({simulatedService("Acme", "Old", "C:\\old.exe")}));
    const QList<ServiceInfo> before = ServiceEnumerator::enumerate();
    // From the delete on, every query fails with another error than "does not exist".
    QVERIFY(m_env->wrapStandIn(
        "sc", QStringLiteral("if [ \"$1\" = query ] && [ -e \"$STATE/deleted\" ]; then\n"
                             "  printf '[SC] EnumQueryServicesStatus:OpenService FAILED 1115:\\n"
                             "\\nA system shutdown is in progress.\\n'; exit 91\n"
                             "fi\n"
                             "if [ \"$1\" = delete ]; then\n"
                             "  touch \"$STATE/deleted\"\n"
                             "  %1\n"
                             "fi")
                  .arg(deleteTakes ? "" : "echo '[SC] DeleteService SUCCESS'; exit 0")));

    // An unreadable state waited out would outlast the test's own time limit.
    ServiceInstaller::Timeouts timeouts = shortWaits();
    // One hour of removal wait, so a test that finishes shows the installer does not wait on a
    // state it cannot read.
    timeouts.removalWaitMs = 3600000;
    ServiceInstaller installer;
    installer.setTimeouts(timeouts);
    QVERIFY(installer.findExisting({importedService("Acme")}));
    QVERIFY(installer.backUpExisting(ServiceInstaller::newBackupPath(), nullptr, nullptr));
    const ServiceInstaller::Result result = installer.install(importedService("Acme", "New"));
    if (deleteTakes) {
        QCOMPARE(result.status, ServiceInstaller::Result::Status::Installed);
        QCOMPARE(ServiceEnumerator::enumerate().constFirst().displayName, QStringLiteral("New"));
    } else {
        QCOMPARE(result.status, ServiceInstaller::Result::Status::CreateFailed);
        // The create's failure message must carry 1073, and nothing is restored because the old
        // service was never removed.
        QVERIFY2(result.failedRun.message.contains("1073"), qPrintable(result.failedRun.message));
        QCOMPARE(result.restore, ServiceInstaller::Result::Restore::NotNeeded);
        QCOMPARE(result.restart, ServiceInstaller::Result::Restart::NotNeeded); // it was stopped
        QCOMPARE(ServiceEnumerator::enumerate(), before);
    }
}

void tst_ServiceInstaller::createThatRunsOutOfTimeIsReportedAsCreated()
{
    // The create does its work, then the tool hangs.
    QVERIFY(m_env->wrapStandIn("sc", "if [ \"$1\" = create ]; then \"$REAL\" \"$@\"; sleep 5; fi"));
    // changeMs is the limit the create runs under here; the wrapper's 5 s sleep after the real
    // create exceeds 1500 ms.
    ServiceInstaller::Timeouts timeouts = shortWaits();
    timeouts.changeMs = 1500;
    ServiceInstaller installer;
    installer.setTimeouts(timeouts);
    const ServiceInfo record =
        importedService("Slow", "Slow", "Auto", "LocalSystem", "C:\\slow.exe", "Described.");
    QVERIFY(installer.findExisting({record}));
    const ServiceInstaller::Result result = installer.install(record);
    // A create that timed out after doing its work is reported as CreatedWithoutSettings,
    // created() is true, and failedRun holds the TimedOut run.
    QCOMPARE(result.status, ServiceInstaller::Result::Status::CreatedWithoutSettings);
    QVERIFY(result.created());
    QCOMPARE(result.failedRun.outcome, ToolRun::Outcome::TimedOut);
    const QList<ServiceInfo> now = ServiceEnumerator::enumerate();
    QCOMPARE(serviceNames(now), QStringList({"Slow"}));
    QVERIFY(now.constFirst().description.isEmpty()); // its follow-up steps did not run
}

void tst_ServiceInstaller::restoreStartsARunningServiceAgain_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("restart");
    QTest::addColumn<QString>("state");
    // A built-in account needs no password, so the restored service is started again and ends
    // running.
    QTest::newRow("built-in account")
        << "NT AUTHORITY\\LocalService" << int(ServiceInstaller::Result::Restart::Started)
        << "running";
    // Its password went with the deleted service: a start could only fail at the logon.
    QTest::newRow("account with a password")
        << ".\\svcuser" << int(ServiceInstaller::Result::Restart::AwaitsPassword) << "stopped";
}

// The old service is running when its replacement is refused at the create, so it is restored from
// the backup. Whether it is started again follows ServiceAccount::needsPassword, and
// accountWithoutPassword names the account only when a password is needed.
void tst_ServiceInstaller::restoreStartsARunningServiceAgain()
{
    QFETCH(QString, account);
    QFETCH(int, restart);
    QFETCH(QString, state);
    QJsonObject old = running(simulatedService("Acme", "Old", "C:\\acme.exe"), 0);
    old["account"] = account;
    QVERIFY(m_env->writeDatabase({old}));
    const QList<ServiceInfo> before = ServiceEnumerator::enumerate();

    ServiceInstaller installer;
    installer.setTimeouts(shortWaits());
    const ServiceInfo broken = importedService("Acme", "New", "Boot");
    QVERIFY(installer.findExisting({broken}));
    QVERIFY(installer.backUpExisting(ServiceInstaller::newBackupPath(), nullptr, nullptr));
    const ServiceInstaller::Result result = installer.install(broken);
    QCOMPARE(result.status, ServiceInstaller::Result::Status::CreateFailed);
    QCOMPARE(result.restore, ServiceInstaller::Result::Restore::Restored);
    QCOMPARE(int(result.restart), restart);
    QCOMPARE(result.accountWithoutPassword,
             ServiceAccount::needsPassword(account) ? account : QString());
    QCOMPARE(ServiceEnumerator::enumerate(), before);
    // The state in the raw entry shows whether the restored service was really started.
    QCOMPARE(m_env->databaseEntries().first().toObject().value("state"), QJsonValue(state));
}

// In every row the old service is either never deleted or the create succeeds, so no restore is
// needed. A service that was running and still exists afterwards is started again.
void tst_ServiceInstaller::serviceThatStaysIsStartedAgain_data()
{
    using Result = ServiceInstaller::Result;
    QTest::addColumn<QString>("wrapper"); // what the wrapped sc does before the real one
    QTest::addColumn<bool>("wasRunning");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("restart");
    QTest::addColumn<QString>("state"); // afterwards

    const QString refuseDelete = "if [ \"$1\" = delete ]; then echo '[SC] DeleteService FAILED "
                                 "5:'; echo; echo 'Access is denied.'; exit 5; fi";
    QTest::newRow("delete refused") << refuseDelete << true << int(Result::Status::DeleteFailed)
                                    << int(Result::Restart::Started) << "running";
    QTest::newRow("delete refused, was stopped")
        << refuseDelete << false << int(Result::Status::DeleteFailed)
        << int(Result::Restart::NotNeeded) << "stopped";
    // The start after the refused delete fails as well: Restart::Failed, with failedStart carrying
    // the 1058 message, and the service stays stopped.
    QTest::newRow("delete refused, start refused")
        << refuseDelete
               + "\nif [ \"$1\" = start ]; then echo '[SC] StartService FAILED 1058:'; exit 34; fi"
        << true << int(Result::Status::DeleteFailed) << int(Result::Restart::Failed) << "stopped";
    // The delete answered but did not take: the create meets the old service.
    QTest::newRow("delete that did not take")
        << "if [ \"$1\" = delete ]; then echo '[SC] DeleteService SUCCESS'; exit 0; fi" << true
        << int(Result::Status::CreateFailed) << int(Result::Restart::Started) << "running";
    // No answer in time: the create tells whether the delete was done.
    QTest::newRow("delete without an answer, not done")
        << "if [ \"$1\" = delete ]; then sleep 5; exit 0; fi" << true
        << int(Result::Status::CreateFailed) << int(Result::Restart::Started) << "running";
    QTest::newRow("delete without an answer, done")
        << "if [ \"$1\" = delete ]; then \"$REAL\" \"$@\"; sleep 5; fi" << true
        << int(Result::Status::Installed) << int(Result::Restart::NotNeeded) << "stopped";
}

void tst_ServiceInstaller::serviceThatStaysIsStartedAgain()
{
    QFETCH(QString, wrapper);
    QFETCH(bool, wasRunning);
    QFETCH(int, status);
    QFETCH(int, restart);
    QFETCH(QString, state);
    const QJsonObject old = simulatedService("Acme", "Old", "C:\\acme.exe");
    QVERIFY(m_env->writeDatabase({wasRunning ? running(old, 0) : old}));
    const QList<ServiceInfo> before = ServiceEnumerator::enumerate();
    QVERIFY(m_env->wrapStandIn("sc", wrapper));

    ServiceInstaller::Timeouts timeouts = shortWaits();
    timeouts.changeMs = 1500;
    ServiceInstaller installer;
    installer.setTimeouts(timeouts);
    // The records use lowercase acme against the existing Acme, so every row also passes through
    // the case-insensitive match.
    QVERIFY(installer.findExisting({importedService("acme")}));
    QVERIFY(installer.backUpExisting(ServiceInstaller::newBackupPath(), nullptr, nullptr));
    const ServiceInstaller::Result result = installer.install(importedService("acme", "New"));
    QCOMPARE(int(result.status), status);
    QCOMPARE(result.restore, ServiceInstaller::Result::Restore::NotNeeded);
    QCOMPARE(int(result.restart), restart);
    if (result.restart == ServiceInstaller::Result::Restart::Failed)
        QVERIFY2(result.failedStart.message.contains("1058"),
                 qPrintable(result.failedStart.message));
    // A created service must carry the new display name; a service that was not replaced must read
    // back exactly as before.
    if (result.created())
        QCOMPARE(ServiceEnumerator::enumerate().constFirst().displayName, QStringLiteral("New"));
    else
        QCOMPARE(ServiceEnumerator::enumerate(), before);
    QCOMPARE(m_env->databaseEntries().first().toObject().value("state"), QJsonValue(state));
}

// Runs the tests without a GUI application object; the moc include supplies the meta-object code
// for the Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(tst_ServiceInstaller)
#include "tst_serviceinstaller.moc"
