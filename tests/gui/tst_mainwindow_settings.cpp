/*
 * Checks what the main window keeps across runs in QSettings, namely geometry, window state,
 * column widths and language, and how its texts, messages and standard buttons follow a language
 * switch. init writes the sample database, then prepares a translations folder beside the test
 * executable holding only the German file, copied from the program's folder named at build time.
 * Tests remove or add translation and LICENSE files there to steer what the window finds. Most
 * tests build windows one after another in nested scopes: one window writes the settings, and a
 * later one is built to read them. The about and license dialogs are checked at the end.
 */
#include "MainWindow.h"
#include "MainWindowTestSupport.h"
#include "MessageBox.h"
#include "QtButtonTexts.h"
#include "ServiceTable.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>

// Runs from a folder of its own, so that it can lay out translations/ and LICENSE beside itself
// as the program finds them beside the executable.
class tst_MainWindowSettings final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void closeSavesSettings_data();
    void closeSavesSettings();
    void layoutSurvivesRestart();
    void columnWidths_data();
    void columnWidths();
    void switchLanguage();
    void languageSurvivesRestart();
    void missingTranslationStaysEnglish();
    void storedEnglishLoadsNoFile();
    void startLanguageFollowsSystemLocale();
    void about();
    void license_data();
    void license();

private:
    std::unique_ptr<MainWindowTestEnvironment> m_env;
};

namespace {

// Joins name onto the folder of the running test executable; name may include a subfolder, as in
// translations/de.qm.
QString programFile(const QString &name)
{
    return QCoreApplication::applicationDirPath() + '/' + name;
}

// A new QSettings object on each call, opened with the organization and application names the
// window is expected to store under. Values written through it are seen by windows built
// afterwards.
QSettings settings()
{
    return QSettings(QStringLiteral("Quorvantel"), QStringLiteral("Ledgerwell"));
}

// Every text of the window that follows the language, keyed by where it is shown.
QMap<QString, QString> interfaceTexts(const MainWindow &window)
{
    // Keys are object names, so two calls on the same window in different languages give the same
    // key set, and the results can be compared entry by entry. Buttons without a tooltip add no
    // tooltip key, and separators, which have no text, are skipped.
    QMap<QString, QString> texts;
    texts.insert("title", window.windowTitle());
    texts.insert("placeholder", window.findChild<QLineEdit *>("filterEdit")->placeholderText());
    for (const QPushButton *button : window.findChildren<QPushButton *>()) {
        texts.insert(button->objectName(), button->text());
        if (!button->toolTip().isEmpty())
            texts.insert(button->objectName() + " tooltip", button->toolTip());
    }
    for (const QMenu *menu : window.findChildren<QMenu *>()) {
        texts.insert(menu->objectName(), menu->title());
        for (const QAction *action : menu->actions()) {
            if (!action->isSeparator())
                texts.insert(action->objectName(), action->text());
        }
    }
    // Headers are keyed by column number, as "header 0", "header 1" and so on.
    const QTableView *table = serviceTable(window);
    for (int column = 0; column < table->model()->columnCount(); ++column)
        texts.insert(QString("header %1").arg(column),
                     table->model()->headerData(column, Qt::Horizontal).toString());
    texts.insert("status", statusText(window));
    return texts;
}

// Only the File menu's title is compared, as a sign of whether the German translation is
// installed.
bool isGerman(const MainWindow &window)
{
    return window.findChild<QMenu *>("fileMenu")->title() == QStringLiteral("&Datei");
}

void trigger(const MainWindow &window, const char *action)
{
    window.findChild<QAction *>(action)->trigger();
}
} // namespace

void tst_MainWindowSettings::init()
{
    m_env = std::make_unique<MainWindowTestEnvironment>();
    QVERIFY(m_env->isValid());
    QVERIFY(m_env->writeDatabase(sampleServices()));

    // The translations folder is created if needed, and any de.qm, en.qm or LICENSE left by an
    // earlier test is removed. At the start of each test, only the freshly copied de.qm is
    // present.
    QDir programDir(QCoreApplication::applicationDirPath());
    QVERIFY(programDir.mkpath("translations"));
    QFile::remove(programFile("translations/de.qm"));
    QFile::remove(programFile("translations/en.qm"));
    QFile::remove(programFile("LICENSE"));
    QVERIFY(QFile::copy(QStringLiteral(LEDGERWELL_PROGRAM_DIR "/translations/de.qm"),
                        programFile("translations/de.qm")));
}

void tst_MainWindowSettings::cleanup()
{
    m_env.reset();
    // Waits until every window and dialog is gone, so the next test's activeModalWidget lookups
    // cannot find one of them.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_MainWindowSettings::closeSavesSettings_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("title bar") << "close";
    QTest::newRow("exit action") << "exit";
    QTest::newRow("quit shortcut") << "shortcut";
}

// The three rows close the window by close(), by the Exit action and by the platform's Quit key
// sequence. Each must store the geometry, the state and one width for every table column.
void tst_MainWindowSettings::closeSavesSettings()
{
    QFETCH(QString, how);

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Nothing is stored before the close, so whatever is found afterwards came from this close.
    QVERIFY(!settings().contains("geometry"));
    if (how == "close") {
        window.close();
    } else if (how == "exit") {
        trigger(window, "exitAction");
    } else {
        const QKeySequence quit(QKeySequence::Quit);
        QCOMPARE(window.findChild<QAction *>("exitAction")->shortcut(), quit);
        // The action's shortcut must equal QKeySequence::Quit even where that sequence is empty;
        // only then is the key press skipped.
        if (quit.isEmpty())
            QSKIP("This platform has no standard Quit sequence.");
        // The window is made active so that the key sequence reaches its shortcut.
        QApplication::setActiveWindow(&window);
        QTest::keySequence(&window, QKeySequence::Quit);
    }
    // Waits for the window to be hidden, in case the close takes effect only once queued events
    // run.
    QTRY_VERIFY(!window.isVisible());

    QVERIFY(settings().contains("geometry"));
    QVERIFY(settings().contains("state"));
    QVariantList widths;
    for (int column = 0; column < ServiceTable::ColumnCount; ++column)
        widths.append(serviceTable(window)->columnWidth(column));
    // The stored list has exactly ServiceTable::ColumnCount entries, each equal to the column's
    // width after the close.
    QCOMPARE(settings().value("columnWidths").toList().size(), widths.size());
    for (int column = 0; column < ServiceTable::ColumnCount; ++column)
        QCOMPARE(settings().value("columnWidths").toList().at(column).toInt(), widths.at(column));
}

void tst_MainWindowSettings::layoutSurvivesRestart()
{
    {
        // The first window is closed inside its own scope, so it stores its layout and is
        // destroyed before the second window reads it.
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(800, 500);
        QTableView *table = serviceTable(window);
        table->setColumnWidth(ServiceTable::NameColumn, 150);
        table->setColumnWidth(ServiceTable::DisplayNameColumn, 222);
        table->setColumnWidth(ServiceTable::AccountColumn, 111);
        window.close();
    }
    MainWindow window;
    // The size comes back from the stored geometry even though the second window is never shown.
    QCOMPARE(window.size(), QSize(800, 500));
    QTableView *table = serviceTable(window);
    // The check column was not resized and comes back at 30, the width it also has when nothing is
    // stored, as columnWidths checks.
    QCOMPARE(table->columnWidth(ServiceTable::CheckColumn), 30);
    QCOMPARE(table->columnWidth(ServiceTable::NameColumn), 150);
    QCOMPARE(table->columnWidth(ServiceTable::DisplayNameColumn), 222);
    QCOMPARE(table->columnWidth(ServiceTable::AccountColumn), 111);
}

void tst_MainWindowSettings::columnWidths_data()
{
    QTest::addColumn<QVariantList>("stored");
    // A 0 in expected means the column must keep the width it has when nothing is stored.
    QTest::addColumn<QList<int>>("expected"); // columns 0 to 4; 0 for the fitted width

    // Two stored widths: columns 0 and 1 take 44 and 155, and the other three keep their fitted
    // widths.
    QTest::newRow("shorter than the columns")
        << QVariantList{44, 155} << QList<int>{44, 155, 0, 0, 0};
    // Entries past the fifth column are ignored.
    QTest::newRow("longer than the columns") << QVariantList{41, 142, 143, 144, 145, 146, 147, 148}
                                             << QList<int>{41, 142, 143, 144, 145};
    // Only entries that give a positive number are used. "wide" is no number, 0 and -5 are not
    // positive and the null QVariant is empty, so those columns keep their fitted widths, while
    // the string "160" sets column 3 to 160.
    QTest::newRow("entries that are no width")
        << QVariantList{"wide", 0, -5, "160", QVariant()} << QList<int>{0, 0, 0, 160, 0};
    QTest::newRow("empty") << QVariantList() << QList<int>{0, 0, 0, 0, 0};
}

void tst_MainWindowSettings::columnWidths()
{
    QFETCH(QVariantList, stored);
    QFETCH(QList<int>, expected);

    // The first window is built with nothing stored, so its widths are the fitted ones the later
    // comparisons fall back to.
    QList<int> fitted;
    {
        MainWindow window;
        for (int column = 0; column < expected.size(); ++column)
            fitted.append(serviceTable(window)->columnWidth(column));
    }
    QCOMPARE(fitted.first(), 30);
    // Stored only after the first window is destroyed, so nothing that window writes can overwrite
    // it.
    settings().setValue("columnWidths", stored);

    MainWindow window;
    for (int column = 0; column < expected.size(); ++column) {
        const int width = expected.at(column) ? expected.at(column) : fitted.at(column);
        QCOMPARE(serviceTable(window)->columnWidth(column), width);
    }
}

// The English texts are collected first. Choosing German must then change every collected text
// except those known to be the same in both languages, and choosing English again must restore the
// whole map.
void tst_MainWindowSettings::switchLanguage()
{
    MainWindow window;
    const QMap<QString, QString> english = interfaceTexts(window);
    QCOMPARE(english.value("fileMenu"), QStringLiteral("&File"));
    // The tooltip is the action text with its shortcut in parentheses, so it has to follow the
    // language too.
    QCOMPARE(english.value("exportBatchButton tooltip"),
             QStringLiteral("Export &Batch (.bat)... (Ctrl+B)"));

    trigger(window, "germanAction");
    QCOMPARE(settings().value("language").toString(), QStringLiteral("de"));
    const QMap<QString, QString> german = interfaceTexts(window);
    // The same keys in both languages mean the switch adds or removes no button, menu, action or
    // column.
    QCOMPARE(german.keys(), english.keys());
    // Every text follows, except those that are the same in both languages.
    const QStringList sameInBoth{"title", "header 0", "header 1", "englishAction", "germanAction"};
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        if (sameInBoth.contains(it.key()))
            QCOMPARE(german.value(it.key()), it.value());
        else
            QVERIFY2(german.value(it.key()) != it.value(), qPrintable(it.key()));
    }
    QCOMPARE(german.value("editMenu"), QStringLiteral("&Bearbeiten"));
    QCOMPARE(german.value("header 2"), QStringLiteral("Anzeigename"));
    QCOMPARE(german.value("deselectButton"), QStringLiteral("Alle abwählen"));
    QCOMPARE(german.value("exportBatchButton tooltip"),
             QStringLiteral("Als &Batch exportieren (.bat)... (Ctrl+B)"));
    // The sample database holds five services; all five are visible and none is checked yet.
    QCOMPARE(german.value("status"), QStringLiteral("5 Dienste geladen, 5 sichtbar, 0 ausgewählt"));
    QCOMPARE(german.value("germanAction"), QStringLiteral("Deutsch"));
    // yesButtonText must report the German text too, so the standard dialog buttons switch along
    // with the window.
    QCOMPARE(yesButtonText(), QStringLiteral("&Ja"));

    // Messages follow too, and the status text keeps following the check marks.
    trigger(window, "exportJsonAction");
    // Nothing is checked at this point, so the JSON export shows its no-selection warning, now in
    // German.
    QCOMPARE(MessageBox::lastShown().text, QStringLiteral("Keine Dienste ausgewählt."));
    checkServices(serviceTable(window), {"BITS"});
    QCOMPARE(statusText(window), QStringLiteral("5 Dienste geladen, 5 sichtbar, 1 ausgewählt"));

    // The same language again changes nothing.
    trigger(window, "germanAction");
    QVERIFY(isGerman(window));

    trigger(window, "englishAction");
    QCOMPARE(settings().value("language").toString(), QStringLiteral("en"));
    // The status differs from the first snapshot only because BITS is now checked. It is compared
    // on its own first, then replaced before the whole map is compared.
    QMap<QString, QString> back = interfaceTexts(window);
    QCOMPARE(back.value("status"), QStringLiteral("5 services loaded, 5 visible, 1 selected"));
    back.insert("status", english.value("status"));
    QCOMPARE(back, english);
    QCOMPARE(yesButtonText(), QStringLiteral("&Yes"));
}

// Each window lives in its own scope. The language chosen in one must be the one the next window
// starts in, in both directions.
void tst_MainWindowSettings::languageSurvivesRestart()
{
    {
        MainWindow window;
        QVERIFY(!isGerman(window));
        trigger(window, "germanAction");
        QVERIFY(isGerman(window));
    }
    {
        MainWindow window;
        QVERIFY(isGerman(window));
        trigger(window, "englishAction");
    }
    MainWindow window;
    QVERIFY(!isGerman(window));
}

void tst_MainWindowSettings::missingTranslationStaysEnglish()
{
    // With de.qm removed, choosing German still stores "de", but the window stays English and
    // shows no error. A restart with "de" stored stays English as well.
    QVERIFY(QFile::remove(programFile("translations/de.qm")));
    {
        MainWindow window;
        trigger(window, "germanAction");
        QCOMPARE(settings().value("language").toString(), QStringLiteral("de"));
        QVERIFY(!isGerman(window));
        QCOMPARE(statusText(window), QStringLiteral("5 services loaded, 5 visible, 0 selected"));
    }
    MainWindow window;
    QVERIFY(!isGerman(window));
    QVERIFY(MessageBox::shown().isEmpty());
}

void tst_MainWindowSettings::storedEnglishLoadsNoFile()
{
    // A file named after "en" is never loaded, whatever it holds.
    QVERIFY(QFile::copy(programFile("translations/de.qm"), programFile("translations/en.qm")));
    settings().setValue("language", "en");
    MainWindow window;
    QVERIFY(!isGerman(window));
    trigger(window, "englishAction");
    QVERIFY(!isGerman(window));
}

void tst_MainWindowSettings::startLanguageFollowsSystemLocale()
{
    // CTest runs this once more under a German locale, and says so.
    const bool germanSystem = QLocale::system().language() == QLocale::German;
    QCOMPARE(germanSystem, qEnvironmentVariableIsSet("LEDGERWELL_TEST_GERMAN_LOCALE"));
    MainWindow window;
    QCOMPARE(isGerman(window), germanSystem);
    QVERIFY(!settings().contains("language"));
}

void tst_MainWindowSettings::about()
{
    MainWindow window;
    trigger(window, "aboutAction");
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::lastShown().title, QStringLiteral("About"));
    // The text is compared in full, blank lines included.
    QCOMPARE(MessageBox::lastShown().text,
             QStringLiteral("Quorvantel Ledgerwell\n\nExport and import Windows service "
                            "configurations.\n\nUse at your own risk."));
}

void tst_MainWindowSettings::license_data()
{
    // The file holds CR LF line ends, non-ASCII UTF-8 bytes and HTML-like markup. The dialog must
    // show it read as UTF-8, with plain LF line ends and the markup as literal text. A null
    // contents means there is no LICENSE file, which shows a fixed message instead.
    QTest::addColumn<QByteArray>("contents"); // no file when null
    QTest::addColumn<QString>("shown");

    QTest::newRow("with the file")
        << QByteArray("Terms \xc3\xa4\r\n<b>not bold</b> & <a href=x>no link</a>\r\n")
        << QString::fromUtf8("Terms \xc3\xa4\n<b>not bold</b> & <a href=x>no link</a>\n");
    QTest::newRow("without the file") << QByteArray() << QStringLiteral("LICENSE file not found.");
}

void tst_MainWindowSettings::license()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, shown);

    if (!contents.isNull()) {
        // The file is closed at the end of this block, before the window reads it.
        QFile file(programFile("LICENSE"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    MainWindow window;
    QString title;
    QSize size;
    QString text;
    bool readOnly = false;
    // Armed before the action, the zero-delay timer fires while the license dialog runs modally.
    // It reads the dialog's title, size and text widget, then closes it with its button. If no
    // modal dialog is shown, nothing is read and the comparisons below fail.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        size = dialog->size();
        if (auto *edit = dialog->findChild<QTextEdit *>("licenseText")) {
            text = edit->toPlainText();
            readOnly = edit->isReadOnly();
        }
        if (auto *close = dialog->findChild<QPushButton *>("licenseCloseButton"))
            QTest::mouseClick(close, Qt::LeftButton);
    });
    trigger(window, "licenseAction");

    QCOMPARE(title, QStringLiteral("License"));
    QCOMPARE(size, QSize(600, 450));
    QCOMPARE(text, shown);
    QVERIFY(readOnly);
    // No modal dialog is left once the close button has been clicked.
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(tst_MainWindowSettings)
#include "tst_mainwindow_settings.moc"
