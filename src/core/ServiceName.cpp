/*
 * Applies Windows' rules for service names. same() compares without regard to case, and key()
 * folds each code point the same way so that names same() takes as equal share one key. problem()
 * checks a name against the rules in a fixed order. describe() and recordLabel() turn the findings
 * into translated phrases under the ImportDialog context.
 */
#include "ServiceName.h"

#include "ServiceInfo.h"

#include <QCoreApplication>

namespace ServiceName {

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString key(const QString &name)
{
    // Not toCaseFolded(): it turns half of a surrogate pair into U+FFFD, so that two names same()
    // tells apart would share a key.
    QString folded;
    folded.reserve(name.size());
    // Each folded code point is appended, those above U+FFFF as two surrogates and the rest as one
    // unit, so "Ab" and "aB" both give "ab" and a lone surrogate stays as it is.
    forEachFoldedCodePoint(name, [&folded](char32_t c) {
        if (QChar::requiresSurrogates(c))
            folded.append(QStringView(QChar::fromUcs4(c)));
        else
            folded.append(QChar(char16_t(c))); // also half of a pair, which fromUcs4 would replace
    });
    return folded;
}

Problem problem(const QString &name)
{
    // Checks run in this order and the first match wins: a 300-unit name containing "\" reports
    // ContainsSlash, not TooLong; length counts UTF-16 units.
    if (name.isEmpty())
        return Problem::Empty;
    if (name.contains(QChar(u'\0')))
        return Problem::ContainsNul;
    if (name.contains(u'/') || name.contains(u'\\'))
        return Problem::ContainsSlash;
    if (name.size() > MaximumLength)
        return Problem::TooLong;
    return Problem::None;
}

QString describe(Problem problem)
{
    switch (problem) {
    case Problem::None:
        // None falls through to the empty string returned below.
        break;
    case Problem::Empty:
        return QCoreApplication::translate("ImportDialog", "has no service name");
    case Problem::ContainsNul:
        return QCoreApplication::translate("ImportDialog",
                                           "has a service name with a NUL character");
    case Problem::ContainsSlash:
        return QCoreApplication::translate("ImportDialog",
                                           "has a service name with \"/\" or \"\\\"");
    case Problem::TooLong:
        return QCoreApplication::translate("ImportDialog",
                                           "has a service name longer than %1 characters")
            .arg(MaximumLength);
    }
    return QString();
}

QString recordLabel(int position, const ServiceInfo &service)
{
    if (service.displayName.isEmpty())
        return QCoreApplication::translate("ImportDialog", "record %1 (no display name)")
            .arg(position);
    // The position goes through QString::number so that one multi-argument arg() fills %1 and %2
    // in a single pass, and a display name containing "%1" is not substituted again.
    return QCoreApplication::translate("ImportDialog", "record %1 (\"%2\")")
        .arg(QString::number(position), service.displayName);
}

} // namespace ServiceName
