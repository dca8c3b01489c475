// The Windows side checked under Wine: the program's advapi32 layer (through the mingw-built
// probe) against Wine's Service Control Manager, and the batch scripts our writer produces run
// by Wine's cmd.exe against stand-in sc.exe and reg.exe that log the arguments they receive.

#include "BatchScript.h"
#include "HostileServices.h"
#include "Ledgerwell.h"
#include "ServiceCommands.h"
#include "ServiceInfo.h"
#include "TestFiles.h"
#include "WindowsToolOutput.h"
#include "WineSession.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace WindowsToolOutput;

namespace {

// Folder holding the built probe, service creator and logging tools. It is fixed at build time,
// and every tool path below is joined onto it with a forward slash.
const QString toolsDir = QStringLiteral(LEDGERWELL_WINDOWS_TOOLS_DIR);

// The sc.exe and reg.exe that log their arguments, beside a script that runs them.
bool copyLoggingTools(const QString &folder)
{
    // Copies both tools and stops at the first copy that fails. QFile::copy does not overwrite an
    // existing file, so each call needs a folder that does not hold them yet.
    for (const char *tool : {"sc.exe", "reg.exe"}) {
        if (!QFile::copy(toolsDir + u'/' + QLatin1String(tool),
                         folder + u'/' + QLatin1String(tool)))
            return false;
    }
    // Reached only when both copies succeeded.
    return true;
}

// A service the check creates through CreateServiceW and ChangeServiceConfig2W.
struct CreatedService
{
    QString name;
    QString displayName;
    // Written to the creator in decimal, but read back from the probe report as hexadecimal text.
    quint32 serviceType = 0;
    quint32 startType = 0;
    quint32 errorControl = 0;
    QString binaryPath;
    // Left empty for a service without a group; creatorInput then omits the line, and the
    // read-back expects an empty value.
    QString loadOrderGroup;
    QString account;
    QString description;
    quint32 preshutdownTimeoutMs = 0;
};

// Returns the same two records in the same order on every call. createdServicesReadBack uses the
// index into this list, and failingLevelsDoNotStopLaterOnes takes the first record, so reordering
// changes which service each check looks at.
QList<CreatedService> createdServices()
{
    CreatedService full;
    full.name = QStringLiteral("LedgerwellWineFull");
    // Quotes and an ampersand in the display name, so quoting must hold through creator input,
    // service manager and probe report.
    full.displayName = QStringLiteral("Ledgerwell \"Wine\" check & more");
    full.serviceType = 0x10;
    full.startType = 2;    // auto
    full.errorControl = 2; // severe
    // A quoted program path with spaces, followed by arguments that include another quoted path
    // with a space. The read-back compares the whole command line unchanged.
    full.binaryPath = QStringLiteral(R"("C:\Program Files\Ledgerwell Check\lw svc.exe" )"
                                     R"(--config "C:\ProgramData\Lw\a b.ini" -v)");
    full.loadOrderGroup = QStringLiteral("LedgerwellGroup");
    full.account = QStringLiteral("NT AUTHORITY\\LocalService");
    // Quotes, an ampersand and non-ASCII characters from several scripts. These check that the
    // UTF-8 input reaches the wide-character API and comes back intact.
    full.description = QStringLiteral(
        "Keeps \"everything\" in order & more: \u00dcberwachung, \u00e9t\u00e9, \u2713 \u6f22");
    full.preshutdownTimeoutMs = 240000;

    // Has no load order group and no description, so both optional lines are left out of the
    // creator input.
    CreatedService plain;
    plain.name = QStringLiteral("LedgerwellWinePlain");
    plain.displayName = QStringLiteral("Ledgerwell plain");
    plain.serviceType = 0x20;
    plain.startType = 4;    // disabled
    plain.errorControl = 3; // critical
    plain.binaryPath = QStringLiteral("C:\\windows\\system32\\svchost.exe -k LedgerwellPlain");
    plain.account = QStringLiteral("LocalSystem");
    plain.preshutdownTimeoutMs = 5000;
    return {full, plain};
}

// Builds the line-based text the creator reads. Each record gets a "service" line followed by
// indented key/value lines. Strings go through quoted() and numbers are written in decimal, so
// 0x10 appears as 16. The whole text is encoded as UTF-8.
QByteArray creatorInput(const QList<CreatedService> &services)
{
    QString text;
    for (const CreatedService &s : services) {
        text += QStringLiteral("service %1\n").arg(quoted(s.name));
        text += QStringLiteral("  displayName %1\n").arg(quoted(s.displayName));
        text += QStringLiteral("  serviceType %1\n").arg(s.serviceType);
        text += QStringLiteral("  startType %1\n").arg(s.startType);
        text += QStringLiteral("  errorControl %1\n").arg(s.errorControl);
        text += QStringLiteral("  binaryPath %1\n").arg(quoted(s.binaryPath));
        // Optional key: written only when set, otherwise the service keeps whatever the service
        // manager gives it.
        if (!s.loadOrderGroup.isEmpty())
            text += QStringLiteral("  loadOrderGroup %1\n").arg(quoted(s.loadOrderGroup));
        text += QStringLiteral("  serviceStartName %1\n").arg(quoted(s.account));
        if (!s.description.isEmpty())
            text += QStringLiteral("  description %1\n").arg(quoted(s.description));
        text += QStringLiteral("  preshutdownTimeoutMs %1\n").arg(s.preshutdownTimeoutMs);
    }
    return text.toUtf8();
}

} // namespace

// The Wine session and the probe report are shared by all slots. They are filled once in
// initTestCase, so every slot reads one probe run instead of probing again.
class tst_WineChecks final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void createdServicesReadBack_data();
    void createdServicesReadBack();
    void otherServicesListed();
    void failingLevelsDoNotStopLaterOnes();
    void batchScriptPassesExactArguments_data();
    void batchScriptPassesExactArguments();
    void overLongLineRefusedBeforeWriting();
    void utf8Check_data();
    void utf8Check();

private:
    // Returns a pointer into m_report.services. It stays valid only while m_report is not
    // reassigned, and m_report is set only in initTestCase.
    const ProbedService *probed(const QString &name) const;

    WineSession m_wine{QStringLiteral(LEDGERWELL_WINE_PREFIX)};
    ProbeReport m_report;
    QTemporaryDir m_work;
    // Decides in cleanupTestCase whether the prefix is kept for inspection or removed.
    bool m_failed = true; // until the set-up has succeeded
};

// The order matters: check that the tools exist, start Wine, create the services, then probe once.
// The probe must run after creation so that its report lists the created services.
void tst_WineChecks::initTestCase()
{
    for (const char *program :
         {"ledgerwell-probe.exe", "ledgerwell-create-services.exe", "sc.exe", "reg.exe"}) {
        const QString path = toolsDir + u'/' + QLatin1String(program);
        QVERIFY2(QFile::exists(path), qPrintable(path + QStringLiteral(" was not built")));
    }
    QVERIFY(m_work.isValid());
    QVERIFY2(m_wine.start(), qPrintable(m_wine.lastError()));

    const QString input = m_work.filePath(QStringLiteral("services.txt"));
    const QString created = m_work.filePath(QStringLiteral("created.txt"));
    QVERIFY(writeFile(input, creatorInput(createdServices())));
    // The run's fields here are an empty working folder, the input file, and the file that
    // receives the program's output. On failure that output becomes the message.
    const int creatorExit =
        m_wine.wine({toolsDir + QStringLiteral("/ledgerwell-create-services.exe")},
                    {QString(), input, created});
    QVERIFY2(creatorExit == 0, readFile(created).constData());

    const QString report = m_work.filePath(QStringLiteral("probe.txt"));
    const int probeExit =
        m_wine.wine({toolsDir + QStringLiteral("/ledgerwell-probe.exe")}, {QString(), {}, report});
    QVERIFY2(probeExit == 0, readFile(report).constData());
    // Any report line the parser could not read fails the set-up, so a changed report format
    // cannot pass silently.
    m_report = parseProbeReport(readFile(report));
    QVERIFY2(m_report.unreadLines.isEmpty(), qPrintable(m_report.unreadLines.join(u'\n')));
    // Reached only when every check above passed, because each failing QVERIFY returns from the
    // function.
    m_failed = false;
}

void tst_WineChecks::cleanup()
{
    // Runs after every test function. Once a failure is seen, m_failed stays true for the rest of
    // the run.
    m_failed = m_failed || QTest::currentTestFailed();
}

void tst_WineChecks::cleanupTestCase()
{
    // Stops the session before the prefix is removed or reported.
    m_wine.stop();
    // The prefix takes some 700 MB; it stays only to look into a failure.
    if (m_failed)
        qInfo("The Wine prefix is kept in %s", qPrintable(m_wine.prefix()));
    else
        m_wine.removePrefix();
}

// Linear search that returns the first service with this name, or nullptr if the probe did not
// list it.
const ProbedService *tst_WineChecks::probed(const QString &name) const
{
    for (const ProbedService &service : m_report.services) {
        if (service.name == name)
            return &service;
    }
    return nullptr;
}

// One row per created service, named after it, carrying its position in createdServices().
void tst_WineChecks::createdServicesReadBack_data()
{
    QTest::addColumn<int>("index");
    const QList<CreatedService> services = createdServices();
    for (int i = 0; i < services.size(); ++i)
        QTest::newRow(qPrintable(services.at(i).name)) << i;
}

void tst_WineChecks::createdServicesReadBack()
{
    QFETCH(int, index);
    const CreatedService expected = createdServices().at(index);
    const ProbedService *service = probed(expected.name);
    QVERIFY2(service, "the service is not listed");
    const auto &values = service->values;

    // Text values arrive quoted in the report and are unquoted before comparing. Numbers are
    // compared as text: serviceType as unpadded hex (0x20 gives "0x20"), the others in decimal
    // (start type 4 gives "4").
    QCOMPARE(unquoted(values.value(QStringLiteral("displayName"))), expected.displayName);
    // open and config must both report ok; otherwise the values read from them would not come from
    // this service.
    QCOMPARE(values.value(QStringLiteral("open")), QStringLiteral("ok"));
    QCOMPARE(values.value(QStringLiteral("config")), QStringLiteral("ok"));
    QCOMPARE(values.value(QStringLiteral("serviceType")),
             QStringLiteral("0x%1").arg(expected.serviceType, 0, 16));
    QCOMPARE(values.value(QStringLiteral("startType")), QString::number(expected.startType));
    QCOMPARE(values.value(QStringLiteral("errorControl")), QString::number(expected.errorControl));
    QCOMPARE(unquoted(values.value(QStringLiteral("binaryPath"))), expected.binaryPath);
    // For the plain service both sides are empty: no group was set, and the report value is
    // compared with an empty string.
    QCOMPARE(unquoted(values.value(QStringLiteral("loadOrderGroup"))), expected.loadOrderGroup);
    QCOMPARE(unquoted(values.value(QStringLiteral("serviceStartName"))), expected.account);

    // Levels 1 and 7 are the QueryServiceConfig2W levels for the description and the preshutdown
    // timeout. Each must succeed before its value is compared.
    QCOMPARE(values.value(QStringLiteral("level.1")), QStringLiteral("ok"));
    QCOMPARE(unquoted(values.value(QStringLiteral("description"))), expected.description);
    QCOMPARE(values.value(QStringLiteral("level.7")), QStringLiteral("ok"));
    QCOMPARE(values.value(QStringLiteral("preshutdownTimeoutMs")),
             QString::number(expected.preshutdownTimeoutMs));
}

void tst_WineChecks::otherServicesListed()
{
    // The count the probe announced must match the services it actually reported, and no name may
    // appear twice.
    QCOMPARE(m_report.announcedCount, m_report.services.size());
    QSet<QString> names;
    for (const ProbedService &service : m_report.services)
        names.insert(service.name);
    QCOMPARE(names.size(), m_report.services.size());
    for (const CreatedService &created : createdServices())
        QVERIFY2(names.contains(created.name), qPrintable(created.name));
    // Wine's own services of a new prefix.
    for (const char *builtIn : {"RpcSs", "PlugPlay", "MSIServer"})
        QVERIFY2(names.contains(QLatin1String(builtIn)), builtIn);
    // Requires at least one service beyond the two created ones and the three named built-ins: 2 +
    // 3 = 5 names would not be enough.
    QVERIFY(names.size() > createdServices().size() + 3);
}

void tst_WineChecks::failingLevelsDoNotStopLaterOnes()
{
    // The levels in the order the enumeration asks them. Wine 8 answers ERROR_INVALID_LEVEL
    // (124) for those it does not implement; whatever fails, the later levels must still read.
    const QList<int> order = {3, 1, 2, 5, 7, 6, 12};
    const ProbedService *service = probed(createdServices().constFirst().name);
    QVERIFY(service);

    QStringList failed;
    bool readAfterFailure = false;
    // Walks the levels in enumeration order. Any answer other than "ok" must be exactly "failed
    // 124". readAfterFailure becomes true once an "ok" follows any failure. For example, level 3
    // failing and level 1 answering ok gives failed = "3" and readAfterFailure true.
    for (const int level : order) {
        const QString answer = service->values.value(QStringLiteral("level.%1").arg(level));
        if (answer == u"ok") {
            readAfterFailure = readAfterFailure || !failed.isEmpty();
        } else {
            QCOMPARE(answer, QStringLiteral("failed 124"));
            failed.append(QString::number(level));
        }
    }
    qInfo("levels reported failed: %s", qPrintable(failed.join(u' ')));
    // Both conditions are needed to show the independence: at least one failure, and a successful
    // read after it.
    QVERIFY2(!failed.isEmpty(), "no level failed: this Wine cannot show the levels independent");
    QVERIFY2(readAfterFailure, "no level was read after one that failed");
}

void tst_WineChecks::batchScriptPassesExactArguments_data()
{
    QTest::addColumn<QStringList>("cmdOptions");
    // /c runs the script and then ends cmd, so the exit code is the script's own.
    QTest::newRow("as cmd starts by default") << QStringList{QStringLiteral("/c")};
    // Where delayed expansion is on for every cmd, the script's setlocal must switch it off.
    QTest::newRow("delayed expansion on")
        << QStringList{QStringLiteral("/v:on"), QStringLiteral("/c")};
}

void tst_WineChecks::batchScriptPassesExactArguments()
{
    QFETCH(QStringList, cmdOptions);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(copyLoggingTools(folder.path()));
    // The left-out records go first in the list handed to the writer. The writer must name each
    // one in leftOutNames and must produce no command for any of them.
    const QList<ServiceInfo> services = HostileServices::records();
    const QList<ServiceInfo> leftOut = HostileServices::leftOutRecords();
    QString error;
    QStringList leftOutNames;
    QVERIFY2(Ledgerwell::exportToBatch(folder.filePath(QStringLiteral("services.bat")),
                                       leftOut + services, &error, &leftOutNames),
             qPrintable(error));
    QCOMPARE(leftOutNames.size(), leftOut.size());

    const QString output = m_work.filePath(QStringLiteral("cmd-output.txt"));
    // Runs cmd with the row's options and the script inside the temporary folder. The output goes
    // to m_work so it can be read after the run.
    const int exitCode =
        m_wine.wine(QStringList(QStringLiteral("cmd")) + cmdOptions + QStringList("services.bat"),
                    {folder.path(), QString(), output});
    QVERIFY2(exitCode == 0, qPrintable(m_wine.lastError()));
    // "Done." appears only when the script ran to its last line.
    QVERIFY2(readFile(output).contains("Done."), "the script did not run to its end");

    QList<ToolCall> calls;
    QVERIFY(parseCallLog(readFile(folder.filePath(QStringLiteral("calls.log"))), calls));
    QList<QStringList> expected;
    // Expected calls come only from the kept services, in install order. Any call made for a
    // left-out record therefore breaks the count or the sequence.
    for (const ServiceInfo &service : services) {
        // Percent signs arrive as they stand: %SystemRoot% too, which the service manager
        // expands when the service starts, as for a service the direct installation creates.
        for (const ServiceCommand &command : ServiceCommands::install(service))
            expected.append(HostileServices::expectedCall(command));
    }
    auto describe = [](const QStringList &call) {
        QStringList texts;
        for (const QString &text : call)
            texts.append(quoted(text));
        return texts.join(u' ');
    };
    // Compares call by call up to the shorter list first, so a failure names the first differing
    // call. The counts are compared afterwards.
    for (qsizetype i = 0; i < qMin(calls.size(), expected.size()); ++i) {
        const QStringList received = QStringList(calls.at(i).program) + calls.at(i).arguments;
        QVERIFY2(received == expected.at(i),
                 qPrintable(QStringLiteral("call %1\n   received: %2\n   expected: %3")
                                .arg(i)
                                .arg(describe(received), describe(expected.at(i)))));
    }
    QCOMPARE(calls.size(), expected.size());
    // One record makes a line of exactly the length cmd.exe reads; the calls above show that it
    // arrived whole. (Wine notes on standard error that such a line is "possibly truncated".)
    qsizetype longestLine = 0;
    // Lines are split on CRLF. The longest line must equal MaximumLineLength exactly, which shows
    // that the limit was reached and not exceeded.
    const QString script = QString::fromUtf8(readFile(folder.filePath("services.bat")));
    for (const QString &line : script.split(QStringLiteral("\r\n")))
        longestLine = qMax(longestLine, line.size());
    QCOMPARE(longestLine, qsizetype(BatchScript::MaximumLineLength));

    // Nothing but the tools ran: no file that a payload would have created.
    QStringList entries = QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    // Sorted because entryList order is not relied on; any extra file would fail the comparison.
    entries.sort();
    QCOMPARE(entries, QStringList({QStringLiteral("calls.log"), QStringLiteral("reg.exe"),
                                   QStringLiteral("sc.exe"), QStringLiteral("services.bat")}));
}

// Writes an old script first. The export must fail on the over-long description, leave that file
// byte for byte unchanged, and leave no other file behind in the folder.
void tst_WineChecks::overLongLineRefusedBeforeWriting()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("services.bat"));
    QVERIFY(writeFile(path, "@echo off\r\necho old script\r\n"));

    QString error;
    // operator<< appends the over-long record after the usual records, so the refusal must come
    // before anything is written.
    QVERIFY(!Ledgerwell::exportToBatch(
        path, HostileServices::records() << HostileServices::overLongRecord(), &error));
    QVERIFY2(error.contains(QStringLiteral("the description of service LwOverLong")),
             qPrintable(error));
    QCOMPARE(readFile(path), QByteArray("@echo off\r\necho old script\r\n"));

    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("services.bat")});
}

void tst_WineChecks::utf8Check_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("description");
    // When true, the script's test text is replaced by plain ASCII before it runs, and the script
    // is expected to pass its check.
    QTest::addColumn<bool>("readAsThree"); // the check's test text made three characters anywhere

    // Wine's cmd keeps reading in its own code page after chcp 65001: the umlaut would arrive as
    // two other characters.
    QTest::newRow("single-byte code page")
        << QStringList() << QStringLiteral("Dienst f\u00fcr alle") << false;
    // In a double-byte code page the second byte of "Á" leads a character that takes the caret
    // after it, so that the & behind it would run a command of its own.
    QTest::newRow("double-byte code page")
        << QStringList{QStringLiteral("LC_ALL=ja_JP.UTF-8")}
        << QStringLiteral("x\" \u00c1& type nul \u00c1> injected-dbcs.txt \u00c1& rem ") << false;
    // Wine never reads a script as UTF-8, so the check is shown letting a script run with its
    // test text replaced by three characters that every code page reads as three.
    QTest::newRow("test text read as three characters")
        << QStringList() << QStringLiteral("Dienst f\u00fcr alle") << true;
}

// Exports a single service with the row's description, then runs the script under cmd. Either the
// script's UTF-8 check stops it with exit code 1 and no tool call, or, after the test text is
// replaced, it runs to the end.
void tst_WineChecks::utf8Check()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, description);
    QFETCH(bool, readAsThree);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(copyLoggingTools(folder.path()));
    ServiceInfo service;
    service.serviceName = QStringLiteral("LwCodePage");
    service.binaryPath = QStringLiteral("C:\\svc.exe");
    service.description = description;
    const QString path = folder.filePath(QStringLiteral("services.bat"));
    QString error;
    QVERIFY2(Ledgerwell::exportToBatch(path, {service}, &error), qPrintable(error));
    if (readAsThree) {
        QByteArray script = readFile(path);
        const QByteArray testText = QStringLiteral("\u00e9\u20ac\u00fc").toUtf8();
        // The test text must occur exactly once, so the replacement touches only the check and
        // nothing else in the script.
        QCOMPARE(script.count(testText), 1);
        QVERIFY(writeFile(path, script.replace(testText, "abc")));
    }

    const QString output = m_work.filePath(QStringLiteral("cmd-codepage.txt"));
    WineSession::Run run{folder.path(), QString(), output};
    // Extra environment for the Wine process, such as the locale that selects a double-byte code
    // page.
    run.environment = environment;
    const int exitCode = m_wine.wine(
        {QStringLiteral("cmd"), QStringLiteral("/c"), QStringLiteral("services.bat")}, run);
    if (readAsThree) {
        // With the check passing, the script must finish and call the tools once for each install
        // command of the service.
        QCOMPARE(exitCode, 0);
        QVERIFY2(readFile(output).contains("Done."), readFile(output).constData());
        QList<ToolCall> calls;
        QVERIFY(parseCallLog(readFile(folder.filePath(QStringLiteral("calls.log"))), calls));
        QCOMPARE(calls.size(), ServiceCommands::install(service).size());
        return;
    }
    // Exit code 1 and the stop message show that the check stopped the script. The file list below
    // also shows that no calls.log was written.
    QCOMPARE(exitCode, 1);
    QVERIFY2(readFile(output).contains("Stopped: cmd.exe does not read this script as UTF-8"),
             readFile(output).constData());
    // No tool ran, and nothing else did.
    QStringList entries = QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    entries.sort();
    QCOMPARE(entries, QStringList({QStringLiteral("reg.exe"), QStringLiteral("sc.exe"),
                                   QStringLiteral("services.bat")}));
}

// Builds a main function that runs the test class without a GUI application object.
QTEST_GUILESS_MAIN(tst_WineChecks)
#include "tst_winechecks.moc"
