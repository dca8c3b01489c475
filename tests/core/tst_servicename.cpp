/*
 * Tests ServiceName's case-insensitive comparison, its name validation and its record labels. Each
 * comparison row is checked against both same() and key(), so the two must agree. Names count as
 * the same only when they differ in letter case alone, for non-ASCII letters and characters
 * outside the BMP too. A trailing blank, a prefix, or a folding such as ß to SS that changes the
 * length does not count.
 */
#include "ServiceInfo.h"
#include "ServiceName.h"

#include <QTest>

// Registers Problem with the meta-type system so that a QTest data column can hold it.
Q_DECLARE_METATYPE(ServiceName::Problem)

class tst_ServiceName final : public QObject
{
    Q_OBJECT

private slots:
    void sameIgnoresCase_data();
    void sameIgnoresCase();
    void problem_data();
    void problem();
    void recordLabel();
};

void tst_ServiceName::sameIgnoresCase_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");

    QTest::newRow("exact") << "Spooler"
                           << "Spooler" << true;
    QTest::newRow("other case") << "spooler"
                                << "SPOOLER" << true;
    QTest::newRow("beyond ASCII") << "Größe"
                                  << "GRÖSSE" << false;
    QTest::newRow("umlaut in other case") << "Dienstä"
                                          << "DIENSTÄ" << true;
    QTest::newRow("prefix") << "Spool"
                            << "Spooler" << false;
    QTest::newRow("blank at the end") << "Spooler "
                                      << "Spooler" << false;
    QTest::newRow("outside the BMP")
        << QString::fromUtf8("\xf0\x90\x90\x8fX") << QString::fromUtf8("\xf0\x90\x90\xb7x") << true;
    // Half of a surrogate pair is a character of its own, not the replacement character.
    QTest::newRow("unpaired low surrogate")
        << QString("Svc") + QChar(0xdc00) << QString("Svc") + QChar(0xfffd) << false;
    // An unpaired high surrogate is compared as it stands, so here only the ASCII letters before
    // it differ in case.
    QTest::newRow("unpaired high surrogates")
        << QString("Svc") + QChar(0xd800) << QString("SVC") + QChar(0xd800) << true;
}

void tst_ServiceName::sameIgnoresCase()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(ServiceName::same(a, b), same);
    // Comparing key() results as well means a row fails whenever key() and same() disagree.
    QCOMPARE(ServiceName::key(a) == ServiceName::key(b), same);
}

void tst_ServiceName::problem_data()
{
    using ServiceName::Problem;
    QTest::addColumn<QString>("name");
    QTest::addColumn<Problem>("problem");

    QTest::newRow("plain") << "Spooler" << Problem::None;
    QTest::newRow("blanks and dots") << "Acme Agent 2.0" << Problem::None;
    QTest::newRow("empty") << "" << Problem::Empty;
    // The explicit length of 5 keeps the embedded NUL; converting a plain C string would stop at
    // it.
    QTest::newRow("NUL") << QString::fromUtf16(u"Ac\0me", 5) << Problem::ContainsNul;
    QTest::newRow("slash") << "Acme/Agent" << Problem::ContainsSlash;
    QTest::newRow("backslash") << "Acme\\Agent" << Problem::ContainsSlash;
    // 256 characters is the longest accepted name, and one more gives TooLong.
    QTest::newRow("256 characters") << QString(256, u'a') << Problem::None;
    QTest::newRow("257 characters") << QString(257, u'a') << Problem::TooLong;
}

void tst_ServiceName::problem()
{
    QFETCH(QString, name);
    QFETCH(ServiceName::Problem, problem);
    QCOMPARE(ServiceName::problem(name), problem);
    // For each problem in the rows, describe() gives an empty text exactly for None.
    QCOMPARE(ServiceName::describe(problem).isEmpty(), problem == ServiceName::Problem::None);
}

void tst_ServiceName::recordLabel()
{
    ServiceInfo service;
    QCOMPARE(ServiceName::recordLabel(3, service), QStringLiteral("record 3 (no display name)"));
    // The %1 in the display name checks that the label quotes it literally, not as an argument
    // slot.
    service.displayName = QStringLiteral("Acme %1 Agent");
    QCOMPARE(ServiceName::recordLabel(12, service),
             QStringLiteral("record 12 (\"Acme %1 Agent\")"));
}

QTEST_GUILESS_MAIN(tst_ServiceName)
#include "tst_servicename.moc"
