/*
 * Tests SimulatedServiceDatabase, which keeps SimulatedService records in a JSON file. settle()
 * runs statically over an in-memory list and a clock value in milliseconds. It turns a pending
 * stop into Stopped once its stop time has passed, and drops marked records once they are stopped.
 * The file tests use update(), which reads the file, passes the list to a callback and writes back
 * only when the callback returns true, and read(). Each file test works in a temporary folder, so
 * the file bytes can be compared afterwards.
 */
#include "platform/SimulatedServiceDatabase.h"

#include "TestFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using platform::SimulatedService;
using platform::SimulatedServiceDatabase;

class tst_SimulatedServiceDatabase final : public QObject
{
    Q_OBJECT

private slots:
    void settle_data();
    void settle();
    void updateKeepsUnknownKeys();
    void declinedUpdateWritesNothing();
    void damagedFileIsNeverReplaced();
    void missingFileIsCreatedByUpdate();
    void lookupIgnoresCase();
};

void tst_SimulatedServiceDatabase::settle_data()
{
    QTest::addColumn<SimulatedService::State>("state");
    QTest::addColumn<qint64>("requestedAt");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<qint64>("now");
    // present says whether the record survives settle(); stateAfter is checked only when it does.
    QTest::addColumn<bool>("present");
    QTest::addColumn<SimulatedService::State>("stateAfter");

    using State = SimulatedService::State;
    // The stop time is 1000 ms throughout.
    QTest::newRow("pending, time not up") << State::StopPending << qint64(5000) << false
                                          << qint64(5999) << true << State::StopPending;
    QTest::newRow("pending, time up")
        << State::StopPending << qint64(5000) << false << qint64(6000) << true << State::Stopped;
    // With no request time (-1), a pending stop never completes, however late the clock reads.
    QTest::newRow("pending without request time hangs")
        << State::StopPending << qint64(-1) << false << qint64(99999) << true << State::StopPending;
    QTest::newRow("marked, still pending")
        << State::StopPending << qint64(5000) << true << qint64(5500) << true << State::StopPending;
    // The stop time is reached at 5000 + 1000 = 6000, so the record turns Stopped and, being
    // marked, is removed in the same call.
    QTest::newRow("marked, stopped in the meantime")
        << State::StopPending << qint64(5000) << true << qint64(6000) << false << State::Stopped;
    // A marked record that is still running is kept, because removal waits until it is stopped.
    QTest::newRow("marked and running")
        << State::Running << qint64(-1) << true << qint64(99999) << true << State::Running;
    QTest::newRow("marked and stopped")
        << State::Stopped << qint64(-1) << true << qint64(0) << false << State::Stopped;
}

void tst_SimulatedServiceDatabase::settle()
{
    QFETCH(SimulatedService::State, state);
    QFETCH(qint64, requestedAt);
    QFETCH(bool, marked);
    QFETCH(qint64, now);

    // An unrelated record placed first checks that settle() removes only the record under test and
    // keeps the order of the rest.
    SimulatedService other;
    other.name = "Other";
    SimulatedService service;
    service.name = "S";
    service.state = state;
    service.stopTimeMs = 1000;
    service.stopRequestedAtMs = requestedAt;
    service.markedForDeletion = marked;
    QList<SimulatedService> services{other, service};

    SimulatedServiceDatabase::settle(services, now);
    QFETCH(bool, present);
    QCOMPARE(services.size(), present ? 2 : 1);
    QCOMPARE(services.first().name, QStringLiteral("Other"));
    if (present)
        QTEST(services.last().state, "stateAfter");
}

void tst_SimulatedServiceDatabase::updateKeepsUnknownKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("scm.json");
    // Keys the test never touches, at the top level and inside records, must survive the
    // read-modify-write cycle of update().
    const QJsonObject original{
        {"comment", "hand-written"},
        {"services", QJsonArray{QJsonObject{{"name", "A"}, {"note", "keep me"}},
                                QJsonObject{{"name", "B"}, {"serviceType", 32}}}}};
    QVERIFY(writeFile(path, QJsonDocument(original).toJson()));

    SimulatedServiceDatabase database(path);
    QString error;
    // QVERIFY2 prints the error text from update() if it fails.
    QVERIFY2(database.update(
                 [](QList<SimulatedService> &services) {
                     services[0].displayName = "Changed";
                     return true;
                 },
                 &error),
             qPrintable(error));

    const QJsonObject written = QJsonDocument::fromJson(readFile(path)).object();
    QCOMPARE(written.value("comment").toString(), QStringLiteral("hand-written"));
    const QJsonArray services = written.value("services").toArray();
    QCOMPARE(services.size(), 2);
    QCOMPARE(services.at(0)["note"].toString(), QStringLiteral("keep me"));
    QCOMPARE(services.at(0)["displayName"].toString(), QStringLiteral("Changed"));
    QCOMPARE(services.at(1)["serviceType"].toInt(), 32);

    // Reading back through the class, not just as raw JSON, checks that the written file still
    // parses into the same two records.
    QList<SimulatedService> reread;
    QVERIFY(database.read(reread));
    QCOMPARE(reread.size(), 2);
    QCOMPARE(reread.at(0).displayName, QStringLiteral("Changed"));
}

void tst_SimulatedServiceDatabase::declinedUpdateWritesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("scm.json");
    const QByteArray contents = R"({"services": [{"name": "A"}]})";
    QVERIFY(writeFile(path, contents));

    SimulatedServiceDatabase database(path);
    // The callback empties the list but returns false, so update() must leave the file
    // byte-identical and still report success.
    QVERIFY(database.update([](QList<SimulatedService> &services) {
        services.clear();
        return false;
    }));
    QCOMPARE(readFile(path), contents);
}

void tst_SimulatedServiceDatabase::damagedFileIsNeverReplaced()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("scm.json");
    // "auto" is not accepted as a startType value, so the file counts as damaged, and the error
    // must say so and name the field.
    const QByteArray contents = R"({"services": [{"name": "A", "startType": "auto"}]})";
    QVERIFY(writeFile(path, contents));

    SimulatedServiceDatabase database(path);
    bool changed = false;
    QString error;
    QVERIFY(!database.update(
        [&changed](QList<SimulatedService> &) {
            changed = true;
            return true;
        },
        &error));
    // On a damaged file the callback is never run, update() returns false, and the file keeps its
    // bytes.
    QVERIFY(!changed);
    QVERIFY2(error.contains("damaged") && error.contains("startType"), qPrintable(error));
    QCOMPARE(readFile(path), contents);

    QList<SimulatedService> services;
    // read() also fails on the damaged file and leaves the list empty.
    QVERIFY(!database.read(services));
    QVERIFY(services.isEmpty());
}

void tst_SimulatedServiceDatabase::missingFileIsCreatedByUpdate()
{
    QTemporaryDir dir;
    // These nested folders do not exist yet, so update() has to create them along with the file.
    const QString path = dir.filePath("new/folder/scm.json");
    SimulatedServiceDatabase database(path);

    // The list starts with one record, so read() on a missing file is seen to clear it rather than
    // leave it as it was.
    QList<SimulatedService> services{SimulatedService()};
    // A missing file reads as success with no services.
    QVERIFY(database.read(services));
    QVERIFY(services.isEmpty());

    QVERIFY(database.update([](QList<SimulatedService> &list) {
        SimulatedService added;
        added.name = "Added";
        list.append(added);
        return true;
    }));
    QVERIFY(database.read(services));
    QCOMPARE(services.size(), 1);
    QCOMPARE(services.first().name, QStringLiteral("Added"));
}

void tst_SimulatedServiceDatabase::lookupIgnoresCase()
{
    SimulatedService a;
    a.name = "Spooler";
    SimulatedService b;
    b.name = "W32Time";
    const QList<SimulatedService> services{a, b};
    // indexOf compares whole names ignoring case and returns -1 when none matches; "Spool" is only
    // a prefix, so it finds nothing.
    QCOMPARE(SimulatedServiceDatabase::indexOf(services, "w32time"), 1);
    QCOMPARE(SimulatedServiceDatabase::indexOf(services, "SPOOLER"), 0);
    QCOMPARE(SimulatedServiceDatabase::indexOf(services, "Spool"), -1);
}

QTEST_GUILESS_MAIN(tst_SimulatedServiceDatabase)
#include "tst_simulatedservicedatabase.moc"
