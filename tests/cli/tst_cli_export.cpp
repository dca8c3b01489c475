// list, export and convert run as processes on the sample machine: what they write is byte for
// byte what the window's writers write for the same services, to standard output or to a file.

#include "CliMachine.h"

#include "AnsiblePlaybook.h"
#include "Ledgerwell.h"
#include "ServiceEnumerator.h"
#include "ServiceFilter.h"
#include "ServiceName.h"
#include "ServiceRecords.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Selection = std::function<bool(const ServiceInfo &)>;

// Keeps the services the selection accepts, in the order of the given list. The expected output
// therefore follows the enumeration order, whatever order the names or filter on the command line
// have.
QList<ServiceInfo> selected(const QList<ServiceInfo> &services, const Selection &wanted)
{
    QList<ServiceInfo> result;
    for (const ServiceInfo &service : services) {
        if (wanted(service))
            result.append(service);
    }
    return result;
}

// What the window writes for the services in this format: its writers, through a file.
QByteArray windowOutput(const QString &format, const QList<ServiceInfo> &services,
                        const QString &folder)
{
    // Writes through the same writers the window uses into a scratch file in the given folder. It
    // reads the file back and removes it, so the folder keeps only what the command-line run
    // wrote. Any format other than json or batch goes through the playbook writer, which is how
    // the "ansible" rows reach it.
    const QString path = QDir(folder).filePath("window-output");
    if (format == u"json")
        Ledgerwell::exportToJson(path, services);
    else if (format == u"batch")
        Ledgerwell::exportToBatch(path, services);
    else
        Ledgerwell::writeFile(path, AnsiblePlaybook::write(services).text);
    const QByteArray contents = readFile(path);
    QFile::remove(path);
    return contents;
}

// Matches with ServiceName::same, so "spooler" selects the installed "Spooler". Because selected()
// walks the services and not the names, a name given twice in different case still yields that
// service once.
Selection named(const QStringList &names)
{
    return [names](const ServiceInfo &service) {
        for (const QString &name : names) {
            if (ServiceName::same(name, service.serviceName))
                return true;
        }
        return false;
    };
}

} // namespace

// Each test runs the command-line program against a fresh sample machine and compares its output
// with what the window's writers produce for the same services.
class tst_CliExport final : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void listTable();
    void listTableShowsControlCharactersAsEscapes();
    void writesWhatTheWindowWrites_data();
    void writesWhatTheWindowWrites();
    void writesToAFile_data();
    void writesToAFile();
    void readerThatGoesAwayIsAWriteError();
    void exportRefusals_data();
    void exportRefusals();
    void unreadableMachineIsNoEmptyList_data();
    void unreadableMachineIsNoEmptyList();
    void convertWritesWhatTheImportDialogWrites_data();
    void convertWritesWhatTheImportDialogWrites();
    void convertLeavesOutUnusableNames_data();
    void convertLeavesOutUnusableNames();
    void convertRefusals_data();
    void convertRefusals();

private:
    // Rebuilt by init() before every test function, so no test sees another's database or files.
    std::unique_ptr<CliMachine> m_machine;
    // The services this test process enumerates itself. Every expected list is cut from it, so the
    // program must report the same services.
    QList<ServiceInfo> m_installed;
};

// QTest calls init() before each test function. The sample database is copied into the new machine
// and made owner-writable, because some tests overwrite it afterwards.
void tst_CliExport::init()
{
    m_machine = std::make_unique<CliMachine>();
    QVERIFY(m_machine->isValid());
    QVERIFY(QFile::copy(QStringLiteral(LEDGERWELL_SAMPLE_DATABASE), m_machine->databasePath()));
    QFile::setPermissions(m_machine->databasePath(), QFile::ReadOwner | QFile::WriteOwner);
    m_installed = ServiceEnumerator::enumerate();
    // Guards against comparing two empty lists: a sample that failed to load would make every
    // later comparison trivial.
    QVERIFY(m_installed.size() > 200);
}

void tst_CliExport::listTable()
{
    // The filter text matches the binary path spoolsv.exe in another case, not the name Spooler.
    // Each column is as wide as its longest entry plus two blanks, e.g. "Name" (4) and "Spooler"
    // (7) give 9, and the last column has no padding.
    const CliRun run = m_machine->run({"list", "--filter", "SPOOLSV"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    QCOMPARE(run.out, QByteArray("Name     Display Name   Start Type  Account      Binary Path\n"
                                 "Spooler  Print Spooler  Auto        LocalSystem  "
                                 "C:\\Windows\\System32\\spoolsv.exe\n"));

    const CliRun all = m_machine->run({"list"});
    QCOMPARE(all.exitCode, 0);
    // One line per installed service plus the header line.
    QCOMPARE(all.out.count('\n'), m_installed.size() + 1);
    const CliRun none = m_machine->run({"list", "--filter", "no service has this"});
    QCOMPARE(none.exitCode, 0);
    // With no rows, the widths come from the headers alone: "Name" plus two blanks.
    QCOMPARE(none.out, QByteArray("Name  Display Name  Start Type  Account  Binary Path\n"));
}

void tst_CliExport::listTableShowsControlCharactersAsEscapes()
{
    // Replaces the sample with a single record whose display name holds a line feed, a tab and an
    // ESC.
    QVERIFY(m_machine->writeDatabase(
        {simulatedService("Odd", "two\nlines\tand \x1b escape", "C:\\odd.exe")}));
    const CliRun run = m_machine->run({"list"});
    QCOMPARE(run.exitCode, 0);
    // Header plus one row: the embedded line feed must not split the row into two lines.
    QCOMPARE(run.out.count('\n'), 2);
    // Line feed and tab get their C-style escapes, and any other control character gets the \x{..}
    // form with its hexadecimal code.
    QVERIFY2(run.out.contains("two\\nlines\\tand \\x{1B} escape"), run.out.constData());
}

void tst_CliExport::writesWhatTheWindowWrites_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("format");
    QTest::addColumn<Selection>("selection");

    // Selects every installed service, for runs without filter or names.
    const Selection all = [](const ServiceInfo &) {
        return true;
    };
    // The expected list uses ServiceFilter::matches with the same text the program receives.
    const auto filter = [](const QString &text) {
        return Selection([text](const ServiceInfo &s) { return ServiceFilter::matches(s, text); });
    };
    QTest::newRow("list --json") << QStringList{"list", "--json"} << "json" << all;
    QTest::newRow("list --json, filtered")
        << QStringList{"list", "--json", "--filter", "LOCALSERVICE"} << "json"
        << filter("LOCALSERVICE");
    // Three rows per format. The last one repeats Spooler in two cases, adds BITS and passes "-o
    // -", which must still write to standard output.
    for (const char *format : {"json", "batch", "ansible"}) {
        QTest::addRow("export %s, all", format)
            << QStringList{"export", "--format", format} << format << all;
        QTest::addRow("export %s, filtered", format)
            << QStringList{"export", "--format", format, "--filter", "svchost"} << format
            << filter("svchost");
        QTest::addRow("export %s, named in other case", format)
            << QStringList{"export", "--service", "spooler", "--format", format, "--service",
                           "BITS",   "--service", "Spooler", "-o",       "-"}
            << format << named({"Spooler", "BITS"});
    }
}

// A selection that is empty would make the comparison trivial, and the program refuses an empty
// selection anyway, as exportRefusals shows.
void tst_CliExport::writesWhatTheWindowWrites()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, format);
    QFETCH(Selection, selection);

    const QList<ServiceInfo> services = selected(m_installed, selection);
    QVERIFY(!services.isEmpty());
    const CliRun run = m_machine->run(arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    // Compared byte for byte, so line endings, order and encoding must match the window's writers
    // exactly.
    QCOMPARE(run.out, windowOutput(format, services, m_machine->filePath(QString())));
}

void tst_CliExport::writesToAFile_data()
{
    QTest::addColumn<QStringList>("arguments"); // before -o FILE
    QTest::addColumn<QString>("format");
    for (const char *format : {"json", "batch", "ansible"})
        QTest::newRow(format) << QStringList{"export", "--format", format} << format;
    // What the PowerShell example of the README runs on every server.
    QTest::newRow("list --json") << QStringList{"list", "--json"} << "json";
}

// An existing file is placed at the path first. The comparison then shows it is replaced as a
// whole, not appended to. Nothing may appear on standard output or error when -o names a file.
void tst_CliExport::writesToAFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, format);
    const QString path = m_machine->filePath("exported file");
    QVERIFY(writeFile(path, "an older file"));
    const CliRun run = m_machine->run(arguments + QStringList{"-o", path});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.isEmpty());
    // No filter is given, so the expected file holds every installed service.
    QCOMPARE(readFile(path), windowOutput(format, m_installed, m_machine->filePath(QString())));
}

void tst_CliExport::readerThatGoesAwayIsAWriteError()
{
    // `ledgerwell-cli list --json | head -c 1`: the output is far larger than a pipe holds.
    QProcess reader;
    // The program's standard output is piped straight into head, which reads one byte and exits
    // while the program is still writing.
    QProcess cli;
    cli.setProcessEnvironment(m_machine->environment());
    cli.setStandardOutputProcess(&reader);
    cli.start(cliProgram(), {"list", "--json"});
    reader.start("head", {"-c", "1"});
    // Both waits use a 30-second limit, so a program that blocks on the full pipe fails the test
    // instead of hanging it.
    QVERIFY(cli.waitForFinished(30000));
    QVERIFY(reader.waitForFinished(30000));
    // The first byte of the JSON list is the opening bracket of its array.
    QCOMPARE(reader.readAllStandardOutput(), QByteArray("["));
    // NormalExit means the closed pipe did not kill the program. It noticed the failed write
    // itself and exits with status 2 and one line of explanation.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 2);
    QCOMPARE(cli.readAllStandardError(),
             QByteArray("ledgerwell-cli: Cannot write to standard output.\n"));
}

void tst_CliExport::exportRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // %1: the test's folder

    // One known and one unknown name: the unknown one alone refuses the whole export.
    QTest::newRow("unknown name") << QStringList{"export",  "--format",  "json", "--service",
                                                 "Spooler", "--service", "Nope"}
                                  << "No installed service is named \"Nope\"; nothing was written.";
    QTest::newRow("filter matches nothing")
        << QStringList{"export", "--format", "batch", "--filter", "no service has this"}
        << "No installed service matches the filter \"no service has this\"; nothing was "
           "written.";
    // Only the start of the message is fixed; the system's error text follows it, hence startsWith
    // below.
    QTest::newRow("folder missing")
        << QStringList{"export", "--format", "ansible", "-o", "%1/missing/out.yml"}
        << "Cannot write file %1/missing/out.yml: ";
}

void tst_CliExport::exportRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    // A fresh empty folder; it must still be empty at the end, which shows a refusal writes
    // nothing at all.
    const QString folder = m_machine->filePath("exports");
    QVERIFY(QDir().mkpath(folder));
    // "%1" in the arguments and in the message both become this folder.
    for (QString &argument : arguments)
        argument = argument.replace("%1", folder);
    const CliRun run = m_machine->run(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    const QString error = QString::fromUtf8(run.err);
    QVERIFY2(error.startsWith("ledgerwell-cli: " + message.arg(folder)), qPrintable(error));
    // The refusal is a single line.
    QCOMPARE(error.count('\n'), 1);
    QVERIFY(QDir(folder).isEmpty());
}

void tst_CliExport::unreadableMachineIsNoEmptyList_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("outcome");
    // A database that cannot be read must be reported, not treated as a machine with no services.
    // Against the empty reference used by the diff row, such an empty list would otherwise compare
    // as equal.
    QTest::newRow("list") << QStringList{"list", "--json"} << "nothing was written";
    QTest::newRow("export") << QStringList{"export", "--format", "batch"} << "nothing was written";
    QTest::newRow("diff") << QStringList{"diff", "%1"} << "nothing was compared";
}

void tst_CliExport::unreadableMachineIsNoEmptyList()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, outcome);

    const QString reference = m_machine->filePath("reference.json");
    QVERIFY(writeFile(reference, "[]"));
    for (QString &argument : arguments)
        argument = argument.replace("%1", reference);
    // A damaged database cannot be opened, as a Service Control Manager that refuses access.
    QVERIFY(writeFile(m_machine->databasePath(), "{ not a database"));
    const CliRun run = m_machine->run(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(QString::fromUtf8(run.err),
             "ledgerwell-cli: Cannot read the installed services: the Service Control Manager "
             "could not be opened or did not list them; "
                 + outcome + ".\n");
}

void tst_CliExport::convertWritesWhatTheImportDialogWrites_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("names"); // --service, none for all
    QTest::addColumn<QList<int>>("records");

    // The records column holds indices into the JSON file that the expected output is built from,
    // in that order.
    QTest::newRow("batch") << "batch" << QStringList() << QList<int>{0, 1, 2};
    QTest::newRow("ansible") << "ansible" << QStringList() << QList<int>{0, 1, 2};
    // Both records of one name go, in file order, as the dialog's check marks take them.
    QTest::newRow("batch, named") << "batch" << QStringList{"FULL"} << QList<int>{0, 2};
    // "Plain" is named before "full", yet the records come out in file order: 0, 1, 2.
    QTest::newRow("ansible, named")
        << "ansible" << QStringList{"Plain", "full"} << QList<int>{0, 1, 2};
}

void tst_CliExport::convertWritesWhatTheImportDialogWrites()
{
    QFETCH(QString, format);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, records);

    // A second record with the same service name, made distinguishable by its description.
    ServiceInfo again = everyFieldRecord();
    again.description = QStringLiteral("Second record of the name");
    const QList<ServiceInfo> file{everyFieldRecord(), importedService("Plain"), again};
    const QString path = m_machine->filePath("services.json");
    // The input file is written by the same JSON writer the window uses.
    QVERIFY(Ledgerwell::exportToJson(path, file));

    QStringList arguments{"convert", path, "--format", format};
    for (const QString &name : names)
        arguments << "--service" << name;
    const CliRun run = m_machine->run(arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    QList<ServiceInfo> expected;
    for (int index : records)
        expected.append(file.at(index));
    QCOMPARE(run.out, windowOutput(format, expected, m_machine->filePath(QString())));
}

void tst_CliExport::convertLeavesOutUnusableNames_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("leftOut");

    // Records are numbered from 1 by their place in the file: record 2, "Good", is kept, while
    // records 1 and 3 are reported.
    const QString both = "ledgerwell-cli: record 1 (\"No Name\") has no service name; it was left "
                         "out.\n"
                         "ledgerwell-cli: record 3 (\"Slash\") has a service name with \"/\" or "
                         "\"\\\"; it was left out.\n";
    QTest::newRow("batch") << "batch" << QStringList() << both;
    QTest::newRow("ansible") << "ansible" << QStringList() << both;
    // Named by their place in the file, not in the selection.
    QTest::newRow("ansible, named")
        << "ansible" << QStringList{"--service", "good", "--service", "a\\b"}
        << "ledgerwell-cli: record 3 (\"Slash\") has a service name with \"/\" or \"\\\"; it "
           "was left out.\n";
}

void tst_CliExport::convertLeavesOutUnusableNames()
{
    QFETCH(QString, format);
    QFETCH(QStringList, options);
    QFETCH(QString, leftOut);

    // An empty name, a usable one and one containing a backslash.
    const QList<ServiceInfo> file{importedService(QString(), "No Name"), importedService("Good"),
                                  importedService("a\\b", "Slash")};
    const QString path = m_machine->filePath("services.json");
    QVERIFY(Ledgerwell::exportToJson(path, file));

    const CliRun run = m_machine->run(QStringList{"convert", path, "--format", format} + options);
    QCOMPARE(run.exitCode, 0);
    // Only the usable record is written, and the exit status stays 0 even though records were left
    // out and reported on standard error.
    QCOMPARE(run.out, windowOutput(format, {importedService("Good")}, m_machine->filePath("")));
    QCOMPARE(QString::fromUtf8(run.err), leftOut);
}

void tst_CliExport::convertRefusals_data()
{
    // A null array means the input file is never created; an empty but non-null one would be
    // written as an empty file.
    QTest::addColumn<QByteArray>("contents"); // no file when null
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message"); // %1: the file's path

    // A valid file with one service, for the rows whose refusal comes from the options.
    const QByteArray one = R"([{"serviceName": "Alpha"}])";
    QTest::newRow("missing file") << QByteArray() << QStringList()
                                  << "Cannot read file %1: No such file or directory.";
    QTest::newRow("not JSON") << QByteArray("[\n  {\"serviceName\": \"Alpha\"}\n  {}\n]")
                              << QStringList()
                              << "%1: The file is not valid JSON: missing value separator (line "
                                 "3, column 4).";
    QTest::newRow("not an array")
        << QByteArray(R"({"serviceName": "Alpha"})") << QStringList()
        << "%1: The file does not hold a list of services: its top level is not a JSON array.";
    QTest::newRow("no services") << QByteArray("[]") << QStringList()
                                 << "%1: No services found in file.";
    QTest::newRow("unknown name") << one << QStringList{"--service", "Beta"}
                                  << "%1 has no service named \"Beta\"; nothing was written.";
    QTest::newRow("no usable name")
        << QByteArray(R"([{"serviceName": "", "displayName": "Nameless"}])") << QStringList()
        << "Cannot write the batch script: every record was left out. record 1 (\"Nameless\") "
           "has no service name.";
    // 9000 x's plus the 24 characters of `sc description "Long" ""` make the line of 9,024
    // characters.
    QTest::newRow("line too long")
        << QByteArray(R"([{"serviceName": "Long", "description": ")" + QByteArray(9000, 'x')
                      + R"("}])")
        << QStringList()
        << "Cannot write the batch script: the description of service Long makes a line of "
           "9,024 characters; cmd.exe reads at most 8191.";
    // The system's error text follows this prefix, so only the start is compared, and the endsWith
    // check below covers the end.
    QTest::newRow("output folder missing")
        << one << QStringList{"-o", "/nonexistent-folder/out.bat"}
        << "Cannot write file /nonexistent-folder/out.bat: ";
}

void tst_CliExport::convertRefusals()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, options);
    QFETCH(QString, message);

    // The path is the same for every row. In the "missing file" row it is simply never created.
    const QString path = m_machine->filePath("in.json");
    if (!contents.isNull())
        QVERIFY(writeFile(path, contents));
    const CliRun run = m_machine->run(QStringList{"convert", path, "--format", "batch"} + options);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    const QString error = QString::fromUtf8(run.err);
    QVERIFY2(error.startsWith("ledgerwell-cli: " + message.arg(path)), qPrintable(error));
    // Even the rows that end in the system's error text must finish with a full stop and a line
    // break.
    QVERIFY(error.endsWith(".\n"));
    QCOMPARE(error.count('\n'), 1);
}

QTEST_GUILESS_MAIN(tst_CliExport)
#include "tst_cli_export.moc"
