/*
 * Lists the installed services, narrowed by --filter, either as a text table or as a JSON service
 * file. The result goes to the --output file or to standard output.
 */
#include "ListCommand.h"

#include "CommandFiles.h"
#include "CommandLine.h"
#include "Ledgerwell.h"
#include "ServiceSelection.h"
#include "ServiceTableText.h"

namespace ListCommand {

int run(const QStringList &arguments)
{
    CommandParser parser(
        QStringLiteral("list"), QString(),
        QStringLiteral("Lists the installed services: name, display name, start type, account "
                       "and binary path.\nWith --json, writes them as a JSON service file, byte "
                       "for byte what the window's\nJSON export writes."));
    const QCommandLineOption filter = ServiceSelection::filterOption();
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Write a JSON service file instead of a table."));
    const QCommandLineOption output = CommandFiles::outputOption();
    parser.addOption(filter);
    parser.addOption(json);
    parser.addOption(output);
    if (const auto done = parser.parse(arguments, 0, 0))
        return *done;

    const std::optional<QList<ServiceInfo>> installed =
        ServiceSelection::installed(QStringLiteral("nothing was written"));
    if (!installed)
        return ExitCode::Refused;
    // Unlike export, no match is not refused: an empty table or file is still written.
    const QList<ServiceInfo> services = ServiceSelection::records(
        *installed, ServiceSelection::matching(*installed, parser.parser().value(filter)));
    const QString path = parser.parser().value(output);
    // Both forms go through CommandFiles::write, so --output applies to the table as well.
    if (parser.parser().isSet(json))
        return CommandFiles::write(Ledgerwell::jsonDocument(services), path);
    return CommandFiles::write(ServiceTableText::table(services).toUtf8(), path);
}

} // namespace ListCommand
