/*
 * Drives the main window's export and import commands end to end against a freshly written service
 * database. Each test builds a MainWindow, checks services through serviceTable and checkServices,
 * and queues the file name the next file request should return. It then fires a command through
 * run, which clicks a button or triggers a menu action looked up by object name. The assertions
 * read back what the FileDialog and MessageBox wrappers recorded and, for exports, the file on
 * disk. importAndCloseDialog arms a zero-delay timer before the import, so the modal import dialog
 * can be inspected and rejected from inside its own event loop.
 */
#include "AnsiblePlaybook.h"
#include "FileDialog.h"
#include "ImportDialog.h"
#include "Ledgerwell.h"
#include "MainWindow.h"
#include "MainWindowTestSupport.h"
#include "MessageBox.h"
#include "TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

class tst_MainWindowCommands final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportWithoutSelection_data();
    void exportWithoutSelection();
    void exportCancelled();
    void exportWritesFile_data();
    void exportWritesFile();
    void exportToUnwritablePath_data();
    void exportToUnwritablePath();
    void exportRefusals_data();
    void exportRefusals();
    void importOpensDialog_data();
    void importOpensDialog();
    void importFailure_data();
    void importFailure();
    void importCancelled();

private:
    // Triggers the File menu entry (or, with useButton, the button) of one command.
    void run(MainWindow &window, const QString &command, bool useButton = false);
    // Runs the import with the file name queued and reports the dialog it opened, if any.
    QStringList importAndCloseDialog(MainWindow &window, const QString &path, bool *opened);

    // Rebuilt for every test in init and dropped in cleanup; filePath gives the paths the tests
    // write their files to.
    std::unique_ptr<MainWindowTestEnvironment> m_env;
};

void tst_MainWindowCommands::init()
{
    // A new environment for each test, with the sample services written again, so every test
    // starts from the same database.
    m_env = std::make_unique<MainWindowTestEnvironment>();
    QVERIFY(m_env->isValid());
    QVERIFY(m_env->writeDatabase(sampleServices()));
}

void tst_MainWindowCommands::cleanup()
{
    m_env.reset();
    // Waits until every window and dialog a test opened has gone, so a leftover top-level widget
    // cannot be found by the next test's activeModalWidget lookups.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

// The object name is the command plus a "Button" or "Action" suffix, so "exportJson" finds
// exportJsonButton or exportJsonAction. A failed QVERIFY here returns only from this helper; the
// calling test goes on, and its own checks then fail.
void tst_MainWindowCommands::run(MainWindow &window, const QString &command, bool useButton)
{
    if (useButton) {
        auto *button = window.findChild<QPushButton *>(command + "Button");
        QVERIFY(button);
        // The click goes through the button's own connection, while the else branch goes through
        // the action's, so the data rows exercise both ways of reaching a command.
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        auto *action = window.findChild<QAction *>(command + "Action");
        QVERIFY(action);
        action->trigger();
    }
}

// Every row runs with nothing checked. The rows cover the menu and button forms of the batch and
// JSON exports, and the menu form of the playbook export.
void tst_MainWindowCommands::exportWithoutSelection_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("useButton");
    QTest::newRow("batch menu") << "exportBatch" << false;
    QTest::newRow("batch button") << "exportBatch" << true;
    QTest::newRow("json menu") << "exportJson" << false;
    QTest::newRow("json button") << "exportJson" << true;
    QTest::newRow("ansible menu") << "exportAnsible" << false;
}

void tst_MainWindowCommands::exportWithoutSelection()
{
    QFETCH(QString, command);
    QFETCH(bool, useButton);

    MainWindow window;
    run(window, command, useButton);
    // Exactly one warning and no file request, so the selection must be checked before any file
    // dialog is asked for.
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::lastShown().icon, QMessageBox::Warning);
    QCOMPARE(MessageBox::lastShown().title, QStringLiteral("Export"));
    QCOMPARE(MessageBox::lastShown().text, QStringLiteral("No services selected."));
    QVERIFY(FileDialog::requests().isEmpty());
}

// A service is checked but no file name is queued, so each of the three file requests comes back
// without a name. Each export must then stop without a message: three requests, nothing shown.
void tst_MainWindowCommands::exportCancelled()
{
    MainWindow window;
    checkServices(serviceTable(window), {"Spooler"});
    run(window, "exportBatch");
    run(window, "exportJson");
    run(window, "exportAnsible");
    QCOMPARE(FileDialog::requests().size(), 3);
    QVERIFY(MessageBox::shown().isEmpty());
}

// Caption and filter are compared exactly against what each command passes to its save request.
void tst_MainWindowCommands::exportWritesFile_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("filter");
    QTest::newRow("batch") << "exportBatch"
                           << "Export Batch Script"
                           << "Batch Files (*.bat)";
    QTest::newRow("json") << "exportJson"
                          << "Export JSON"
                          << "JSON Files (*.json)";
    QTest::newRow("ansible") << "exportAnsible"
                             << "Export Ansible Playbook"
                             << "Ansible Playbooks (*.yml *.yaml)";
}

void tst_MainWindowCommands::exportWritesFile()
{
    QFETCH(QString, command);
    QFETCH(QString, caption);
    QFETCH(QString, filter);

    MainWindow window;
    QTableView *table = serviceTable(window);
    // The view is sorted and the services are checked in an order unlike the one expected in the
    // file, so the test shows that the export follows neither the view's sort nor the order of
    // checking.
    table->sortByColumn(1, Qt::AscendingOrder);
    checkServices(table, {"BITS", "AcmeAgent", "wuauserv"});

    // No extension is added to the name the dialog returns.
    const QString path = m_env->filePath("exported services");
    FileDialog::queueFileName(path);
    run(window, command);

    QCOMPARE(FileDialog::requests().size(), 1);
    QCOMPARE(FileDialog::requests().first().caption, caption);
    QCOMPARE(FileDialog::requests().first().filter, filter);
    QVERIFY(FileDialog::requests().first().save);
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::lastShown().icon, QMessageBox::Information);
    QCOMPARE(MessageBox::lastShown().title, QStringLiteral("Export"));
    // The 3 in the message is the number of checked services written, and the path is shown as the
    // dialog returned it.
    QCOMPARE(MessageBox::lastShown().text, "Exported 3 services to:\n" + path);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray contents = file.readAll();
    // Each format is checked in its own way: JSON by reading it back through the importer, the
    // playbook byte for byte against what AnsiblePlaybook::write gives for the same selection, and
    // the batch script by searching its text.
    if (command == "exportJson") {
        QCOMPARE(serviceNames(Ledgerwell::importFromJson(path)),
                 QStringList({"wuauserv", "AcmeAgent", "BITS"}));
    } else if (command == "exportAnsible") {
        // selectedServices must already give the checked services in the order the file follows.
        const QList<ServiceInfo> selected = window.selectedServices();
        QCOMPARE(serviceNames(selected), QStringList({"wuauserv", "AcmeAgent", "BITS"}));
        QCOMPARE(contents, AnsiblePlaybook::write(selected).text);
    } else {
        // One create line per service, in enumeration order, with Windows line ends.
        const qsizetype first = contents.indexOf("sc create \"wuauserv\"");
        const qsizetype second = contents.indexOf("sc create \"AcmeAgent\"");
        const qsizetype third = contents.indexOf("sc create \"BITS\"");
        QVERIFY2(first >= 0 && first < second && second < third, contents.constData());
        QVERIFY(!contents.contains("Spooler"));
        // Equal counts mean every LF in the file is preceded by a CR, so a bare line end anywhere
        // fails the test.
        QCOMPARE(contents.count("\r\n"), contents.count('\n'));
    }
}

// Three rows name a file inside a folder that does not exist. The "a folder" row names the
// subfolder the test creates before running, so the path exists but is a directory.
void tst_MainWindowCommands::exportToUnwritablePath_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target"); // relative to the test folder
    QTest::newRow("batch, missing folder") << "exportBatch"
                                           << "missing/out.bat";
    QTest::newRow("json, missing folder") << "exportJson"
                                          << "missing/out.json";
    QTest::newRow("json, a folder") << "exportJson"
                                    << "folder";
    QTest::newRow("ansible, missing folder") << "exportAnsible"
                                             << "missing/out.yml";
}

void tst_MainWindowCommands::exportToUnwritablePath()
{
    QFETCH(QString, command);
    QFETCH(QString, target);

    // Every row writes under the exports folder, which holds only the empty subfolder named
    // folder, so anything left behind by a failed write can be spotted.
    QDir folder(m_env->filePath("exports"));
    QVERIFY(folder.mkpath("folder"));
    MainWindow window;
    checkServices(serviceTable(window), {"Spooler"});
    const QString path = folder.filePath(target);
    FileDialog::queueFileName(path);
    run(window, command);

    QCOMPARE(MessageBox::shown().size(), 1);
    const MessageBox::Shown box = MessageBox::lastShown();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, QStringLiteral("Export"));
    // The message shows the path with native separators, so on Windows a target of
    // "missing/out.bat" comes back with backslashes.
    QVERIFY2(box.text.startsWith("Cannot write file " + QDir::toNativeSeparators(path) + ":\n"),
             qPrintable(box.text));
    // The reason follows on its own line.
    QVERIFY(box.text.section('\n', 1).size() > 1);
    // A failed write must not also report success.
    QVERIFY(!box.text.contains("Exported"));
    // Nothing was left behind: the folder holds only what the test made.
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"folder"});
    // Hidden entries are listed too, and the subfolder must stay empty, so a partly written or
    // temporary file in either place fails the test.
    QVERIFY(QDir(folder.filePath("folder")).isEmpty());
}

// The timer is armed before the import, so when the import shows ImportDialog modally the timer
// fires inside that dialog's event loop and finds it as the active modal widget. It records
// whether the dialog's parent is this window, copies the names in its table and rejects it, so the
// import returns. When no dialog opens, opened stays false and the list returned is empty.
QStringList tst_MainWindowCommands::importAndCloseDialog(MainWindow &window, const QString &path,
                                                         bool *opened)
{
    QStringList rows;
    *opened = false;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<ImportDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *opened = dialog->parentWidget() == &window;
        if (auto *table = dialog->findChild<QTableView *>())
            rows = rowNames(table);
        // Rejecting leaves the import unapplied, which importOpensDialog relies on when it
        // compares the main table before and after.
        dialog->reject();
    });
    FileDialog::queueFileName(path);
    run(window, "import");
    return rows;
}

// Each row adds one service to the sample database that the export cannot write. An empty written
// value means no file may be written at all. Otherwise written is a line that must appear in the
// file, and %1 in the message is the path.
void tst_MainWindowCommands::exportRefusals_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QJsonObject>("service");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("written"); // a line of the file, when one is written
    // The description is 8200 percent signs, which on its own is longer than the 8191 characters
    // cmd.exe reads on one line. The whole script is refused and the old file is kept. The message
    // gives the length of the line as it would be written, with a thousands separator.
    QTest::newRow("line over the limit")
        << "exportBatch"
        << simulatedService("Zzz", "Long", "C:\\z.exe", 3, "LocalSystem", QString(8200, u'%'))
        << "Cannot write the batch script: the description of service Zzz makes a line of "
           "16,423 characters; cmd.exe reads at most 8191."
        << QByteArray();
    // A slash in the service name leaves out only that record. The rest is written, and the
    // message lists the refused record after the count. Record 2 is the added service, the second
    // of the two checked.
    QTest::newRow("name Windows refuses")
        << "exportBatch" << simulatedService("Zz/z", "Slashed", "C:\\z.exe")
        << "Exported 1 services to:\n%1\n\nLeft out of the script:\n"
           R"(record 2 ("Slashed") has a service name with "/" or "\")"
        << QByteArray("sc create \"Spooler\"");
    QTest::newRow("playbook, name Windows refuses")
        << "exportAnsible" << simulatedService("Zz/z", "Slashed", "C:\\z.exe")
        << "Exported 1 services to:\n%1\n\nLeft out of the playbook:\n"
           R"(record 2 ("Slashed") has a service name with "/" or "\")"
        << QByteArray("    - name: \"Spooler\"");
}

void tst_MainWindowCommands::exportRefusals()
{
    QFETCH(QString, command);
    QFETCH(QJsonObject, service);
    QFETCH(QString, message);
    QFETCH(QByteArray, written);
    // The extra service is written before any window is built, so the window loads it with the
    // others.
    QVERIFY(m_env->writeDatabase(sampleServices() << service));
    const QString path = m_env->filePath("services.bat");
    // The file is filled with "old" first, so the refusal that writes nothing can prove the
    // existing file was left as it was. Every row uses this same path, the playbook row included.
    QVERIFY(writeFile(path, "old"));

    MainWindow window;
    checkServices(serviceTable(window), {"Spooler", service.value("name").toString()});
    FileDialog::queueFileName(path);
    run(window, command);

    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::lastShown().icon, QMessageBox::Warning);
    // Here %1 is replaced by the path as given, not by its native form as in the unwritable-path
    // messages.
    QCOMPARE(MessageBox::lastShown().text, QString(message).replace("%1", path));
    const QByteArray script = readFile(path);
    if (written.isEmpty()) {
        QCOMPARE(script, QByteArray("old"));
    } else {
        QVERIFY2(script.contains(written), script.constData());
        // The refused record's display name must not reach the file at all.
        QVERIFY(!script.contains("Slashed"));
    }
}

// The second row has no serviceName. The dialog must still list it, as one row with an empty name.
void tst_MainWindowCommands::importOpensDialog_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("two services") << QByteArray(
        R"([{"serviceName": "Alpha", "startType": "Auto"}, {"serviceName": "Beta"}])")
                                  << QStringList{"Alpha", "Beta"};
    QTest::newRow("entry without a name")
        << QByteArray(R"([{"displayName": "Nameless"}])") << QStringList{QString()};
}

void tst_MainWindowCommands::importOpensDialog()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, rows);

    MainWindow window;
    QTableView *table = serviceTable(window);
    checkServices(table, {"Dnscache"});
    // The rows and the status text are captured before the import, so the checks after the dialog
    // is rejected can show that the main list was not touched.
    const QStringList rowsBefore = rowNames(table);
    const QString statusBefore = statusText(window);

    const QString path = m_env->filePath("import.json");
    QVERIFY(writeFile(path, contents));
    bool opened = false;
    QCOMPARE(importAndCloseDialog(window, path, &opened), rows);
    QVERIFY(opened);
    QVERIFY(MessageBox::shown().isEmpty());
    // The import asks for an open dialog, not a save one, with its own caption and filter.
    QCOMPARE(FileDialog::requests().first().caption, QStringLiteral("Import Services"));
    QCOMPARE(FileDialog::requests().first().filter, QStringLiteral("JSON Files (*.json)"));
    QVERIFY(!FileDialog::requests().first().save);

    // The main window's list stays as it was.
    QCOMPARE(rowNames(table), rowsBefore);
    QCOMPARE(statusText(window), statusBefore);
    // The one service checked before the import is still the only one selected.
    QCOMPARE(window.selectedServices().size(), 1);
}

// A null contents means no file is written, so the path does not exist. An empty reason means the
// message is only its first line; otherwise reason follows after a blank line, with %1 filled in
// with the native path.
void tst_MainWindowCommands::importFailure_data()
{
    QTest::addColumn<QByteArray>("contents"); // no file when null
    QTest::addColumn<QString>("reason");      // the lines below the first, %1 the native path

    QTest::newRow("object") << QByteArray(R"({"serviceName": "Alpha"})")
                            << "The file does not hold a list of services: its top level is not "
                               "a JSON array.";
    // An empty array is valid JSON but holds no services, and it adds no further reason.
    QTest::newRow("empty array") << QByteArray("[]") << QString();
    QTest::newRow("broken json") << QByteArray("[\n  {\"serviceName\": \"Alpha\"}\n  {}\n]")
                                 << "The file is not valid JSON: missing value separator "
                                    "(line 3, column 4).";
    QTest::newRow("missing file") << QByteArray()
                                  << "Cannot read file %1:\nNo such file or directory.";
}

// Every failure ends in one warning titled Import, and the import dialog is never opened.
void tst_MainWindowCommands::importFailure()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);

    const QString path = m_env->filePath("import.json");
    if (!contents.isNull())
        QVERIFY(writeFile(path, contents));
    MainWindow window;
    bool opened = false;
    importAndCloseDialog(window, path, &opened);
    QVERIFY(!opened);

    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::lastShown().icon, QMessageBox::Warning);
    QCOMPARE(MessageBox::lastShown().title, QStringLiteral("Import"));
    QString expected = "No services found in file.";
    if (!reason.isEmpty())
        expected += "\n\n" + reason.arg(QDir::toNativeSeparators(path));
    QCOMPARE(MessageBox::lastShown().text, expected);
}

void tst_MainWindowCommands::importCancelled()
{
    MainWindow window;
    bool opened = false;
    // With an empty name coming back from the file request, the import stops after that one
    // request: no dialog and no message.
    importAndCloseDialog(window, QString(), &opened);
    QVERIFY(!opened);
    QCOMPARE(FileDialog::requests().size(), 1);
    QVERIFY(MessageBox::shown().isEmpty());
}

QTEST_MAIN(tst_MainWindowCommands)
#include "tst_mainwindow_commands.moc"
