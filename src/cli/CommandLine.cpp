/*
 * Dispatches the command-line program. runCommandLine reads the word after the program name,
 * answers help and version itself, and passes the remaining arguments to the matching row of the
 * command table. Each command builds a CommandParser, adds its options and positional arguments,
 * then calls parse. A value from parse means the command is finished (help shown or usage error
 * reported) and must be returned; nothing means the command goes on. Usage errors go to standard
 * error through Console, point to the relevant help and end with ExitCode::Refused.
 */
#include "CommandLine.h"

#include "Console.h"
#include "DiffCommand.h"
#include "ExportCommand.h"
#include "InstallCommand.h"
#include "ListCommand.h"

namespace {

const QString Program = QStringLiteral("ledgerwell-cli");

// One row of the command table: the word typed after the program name, the line shown for it in
// the program help, and the entry point that gets only the arguments after that word.
struct Command
{
    const char *name;
    const char *summary;
    int (*run)(const QStringList &arguments);
};

// The program help lists the commands in this order; a new command needs only a row here.
const Command commands[] = {
    {"list", "List the installed services, as a table or as a JSON service file.",
     ListCommand::run},
    {"export",
     "Write installed services as a JSON service file, a batch script or an Ansible "
     "playbook.",
     ExportCommand::runExport},
    {"convert", "Turn a JSON service file into a batch script or an Ansible playbook.",
     ExportCommand::runConvert},
    {"diff", "Compare a JSON service file with the installed services or with another file.",
     DiffCommand::run},
    {"install", "Install the services of a JSON service file, as the import dialog does.",
     InstallCommand::run},
};

// Exact, case-sensitive match on the name; nullptr for an unknown or empty name.
const Command *findCommand(const QString &name)
{
    for (const Command &command : commands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

QString programHelp()
{
    QString text = QStringLiteral(
        "Usage: ledgerwell-cli COMMAND [options]\n"
        "Quorvantel Ledgerwell for scripts: lists, exports, compares and installs the\n"
        "configuration of Windows services.\n\n"
        "Commands:\n");
    // The -8 field width left-aligns each name in eight characters, so "list" becomes "list    "
    // and the summaries line up; a longer name is not cut and pushes its summary right.
    for (const Command &command : commands)
        text += QStringLiteral("  %1  %2\n")
                    .arg(QLatin1String(command.name), -8)
                    .arg(QLatin1String(command.summary));
    text += QStringLiteral(
        "\nOptions:\n"
        "  -h, --help     Show this help; with a command, the help of that command.\n"
        "  -v, --version  Show the version.\n\n"
        "Exit status: 0 done (diff: no difference); 1 diff found differences, or install\n"
        "did not install every service; 2 bad usage, a file that cannot be read or\n"
        "written, or a refused operation. Errors go to standard error, results to\n"
        "standard output.\n\n"
        "Run 'ledgerwell-cli COMMAND --help' for the options of a command.\n");
    return text;
}

// For errors found before any command is chosen, so the hint points to the program help rather
// than to a command's help.
int programUsageError(const QString &message)
{
    Console::error(message + QStringLiteral(" Try 'ledgerwell-cli --help'."));
    return ExitCode::Refused;
}

} // namespace

// Every command gets -h/--help here, so each one answers help without declaring it.
CommandParser::CommandParser(const QString &command, const QString &usage,
                             const QString &description)
    : m_command(command)
    , m_usage(usage)
    , m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."))
{
    m_parser.setApplicationDescription(description);
    m_parser.addOption(m_help);
}

void CommandParser::addPositionalArgument(const QString &name, const QString &description)
{
    m_parser.addPositionalArgument(name, description);
}

QString CommandParser::helpText() const
{
    // Qt's usage line names the program only; ours names the command and its arguments.
    QString text = m_parser.helpText();
    // Drops Qt's first line, its usage line, together with its newline; without a newline, indexOf
    // gives -1 and nothing is removed.
    text.remove(0, text.indexOf(u'\n') + 1);
    // For diff this gives "Usage: ledgerwell-cli diff [options] FILE.json [OTHER.json]".
    QString usage = QStringLiteral("Usage: %1 %2 [options]").arg(Program, m_command);
    if (!m_usage.isEmpty())
        usage += u' ' + m_usage;
    return usage + u'\n' + text;
}

int CommandParser::usageError(const QString &message) const
{
    // For example "diff: Missing argument. Try 'ledgerwell-cli diff --help'.".
    Console::error(QStringLiteral("%1 %2 Try 'ledgerwell-cli %3 --help'.")
                       .arg(m_command + u':', message, m_command));
    return ExitCode::Refused;
}

// minimum and maximum bound the number of positional arguments.
std::optional<int> CommandParser::parse(const QStringList &arguments, int minimum, int maximum)
{
    // QCommandLineParser takes the first element as the program name, so one is put in front of
    // the command's arguments.
    if (!m_parser.parse(QStringList{Program} + arguments)) {
        QString message = m_parser.errorText();
        if (!message.endsWith(u'.'))
            message += u'.';
        return usageError(message);
    }
    // Help is checked before the argument count, so "diff --help" works without FILE.json.
    if (m_parser.isSet(m_help)) {
        Console::out(helpText());
        return ExitCode::Done;
    }
    // An empty file name would quietly mean standard output.
    const QStringList given = m_parser.optionNames();
    // optionNames holds the names as typed, so the output option is caught under either its short
    // or its long name.
    for (const QString &name : given) {
        if ((name == u"o" || name == u"output") && m_parser.value(name).isEmpty())
            return usageError(QStringLiteral("Option '%1' needs a file name.").arg(name));
    }
    const qsizetype count = m_parser.positionalArguments().size();
    if (count < minimum)
        return usageError(QStringLiteral("Missing argument."));
    // With maximum 2 and three arguments, at(maximum) names the third one.
    if (count > maximum) {
        return usageError(QStringLiteral("Unexpected argument '%1'.")
                              .arg(m_parser.positionalArguments().at(maximum)));
    }
    return std::nullopt;
}

// arguments still holds the program name at index 0.
int runCommandLine(const QStringList &arguments)
{
    const QString first = arguments.value(1);
    // value(1) is also empty when an empty word was typed; the size check tells the two apart, so
    // an empty word ends as "Unknown command ''".
    if (first.isEmpty() && arguments.size() < 2)
        return programUsageError(QStringLiteral("No command given."));
    // "help diff" and "--help diff" show the command's help by running that command with --help
    // alone.
    if (first == u"-h" || first == u"--help" || first == u"help") {
        const QString topic = arguments.value(2);
        if (arguments.size() > 3)
            return programUsageError(
                QStringLiteral("Unexpected argument '%1'.").arg(arguments.at(3)));
        if (arguments.size() > 2) {
            if (const Command *command = findCommand(topic))
                return command->run({QStringLiteral("--help")});
            return programUsageError(QStringLiteral("Unknown command '%1'.").arg(topic));
        }
        Console::out(programHelp());
        return ExitCode::Done;
    }
    if (first == u"-v" || first == u"--version") {
        if (arguments.size() > 2)
            return programUsageError(
                QStringLiteral("Unexpected argument '%1'.").arg(arguments.at(2)));
        Console::out(QStringLiteral("%1 (Quorvantel Ledgerwell) %2\n")
                         .arg(Program, QStringLiteral(LEDGERWELL_VERSION)));
        return ExitCode::Done;
    }
    if (const Command *command = findCommand(first))
        return command->run(arguments.mid(2));
    // An unknown word starting with a dash is reported as an option rather than as a command.
    if (first.startsWith(u'-'))
        return programUsageError(QStringLiteral("Unknown option '%1'.").arg(first));
    return programUsageError(QStringLiteral("Unknown command '%1'.").arg(first));
}
