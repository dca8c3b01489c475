#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

struct ServiceInfo;

// How Windows treats service names: the Service Control Manager takes names that differ only in
// letter case for the same service, and refuses some names outright.
namespace ServiceName {

// True when Windows takes both names for the same service.
bool same(const QString &a, const QString &b);
// Equal for names that Windows takes for the same service: the key for sets and hashes.
QString key(const QString &name);

// Calls visit(char32_t) for each code point of name, folded as same() compares them: one by one,
// a surrogate pair as one code point, half of a pair as it stands. key() is made of these.
template<typename Visit>
void forEachFoldedCodePoint(QStringView name, Visit visit)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            visit(QChar::toCaseFolded(QChar::surrogateToUcs4(c, name.at(++i).unicode())));
        else
            visit(QChar::toCaseFolded(char32_t(c))); // leaves half of a pair as it is
    }
}

// The longest service name Windows accepts, in characters.
constexpr int MaximumLength = 256;

enum class Problem { None, Empty, ContainsNul, ContainsSlash, TooLong };

// Why Windows would not accept this as a service name, or Problem::None.
Problem problem(const QString &name);
// The reason as a phrase that completes "The record ... ", for example "has no service name".
QString describe(Problem problem);
// A record named by its 1-based position in its file and its display name, for messages about
// records whose service name cannot be used.
QString recordLabel(int position, const ServiceInfo &service);

} // namespace ServiceName
