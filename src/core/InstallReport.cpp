/*
 * Turns the outcome of installing services into the text the user reads, with every string
 * translated under the "ImportDialog" context. runDetail renders one tool run, and errorLines uses
 * it to build one line per problem of a service from a ServiceInstaller::Result, adding what
 * became of its stop, restore and restart. summary then puts the counts, the services a cancel
 * left alone, the collected error lines and the backup location into one message. The functions
 * hold no state, so they can be called in any order.
 */
#include "InstallReport.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString seconds(int ms)
{
    // Rounds up to whole seconds: 1500 ms gives "2", 1000 gives "1" and 0 gives "0". A limit is
    // then never reported shorter than it was.
    return QString::number((ms + 999) / 1000);
}

} // namespace

namespace InstallReport {

namespace {

// What became of a service that was running before it was stopped for the installation.
QString restartText(const ServiceInstaller::Result &result)
{
    // Any other restart value, AwaitsPassword included, gives an empty string, so callers can
    // append the result without checking first.
    if (result.restart == ServiceInstaller::Result::Restart::Started)
        return QCoreApplication::translate("ImportDialog", "; it was started again");
    if (result.restart == ServiceInstaller::Result::Restart::Failed) {
        return QCoreApplication::translate("ImportDialog",
                                           "; it was running before, but starting it "
                                           "again failed - %1")
            .arg(runDetail(result.failedStart));
    }
    return QString();
}

} // namespace

// Gives an empty string for a run that succeeded. A failed run shows its captured message if there
// is one, else its exit code. A run that never finished names its program with the platform's
// separators.
QString runDetail(const ToolRun &run)
{
    const QString program = QDir::toNativeSeparators(run.program);
    switch (run.outcome) {
    case ToolRun::Outcome::Succeeded:
        return QString();
    case ToolRun::Outcome::Failed:
        if (!run.message.isEmpty())
            return run.message;
        return QCoreApplication::translate("ImportDialog", "exit code %1").arg(run.exitCode);
    case ToolRun::Outcome::NotStarted:
        return QCoreApplication::translate("ImportDialog", "\"%1\" could not be started: %2")
            .arg(program, run.message);
    case ToolRun::Outcome::TimedOut:
        return QCoreApplication::translate("ImportDialog",
                                           "\"%1\" did not finish within %2 seconds")
            .arg(program, seconds(run.timeoutMs));
    case ToolRun::Outcome::Crashed:
        return QCoreApplication::translate("ImportDialog", "\"%1\" ended abnormally").arg(program);
    }
    // Reached only for an outcome value that none of the cases lists.
    return QString();
}

// Every line starts with the service name. Installed adds no line of its own, but its failed
// follow-up steps are still listed below.
QStringList errorLines(const QString &serviceName, const ServiceInstaller::Result &result,
                       const ServiceInstaller::Timeouts &timeouts)
{
    using Status = ServiceInstaller::Result::Status;
    QStringList lines;
    switch (result.status) {
    case Status::Installed:
        break;
    case Status::NotSaved:
        lines.append(
            QCoreApplication::translate(
                "ImportDialog", "%1: not replaced - its current configuration was not saved")
                .arg(serviceName));
        break;
    // The limit shown is the configured stop wait: a stopWaitMs of 30000 reads "30 seconds".
    case Status::StopTimedOut:
        lines.append(
            QCoreApplication::translate("ImportDialog", "%1: stop failed - %2")
                .arg(serviceName,
                     QCoreApplication::translate("ImportDialog",
                                                 "the service had not stopped after %1 seconds")
                         .arg(seconds(timeouts.stopWaitMs)))
            // The stop was asked for and may still come: nothing starts it again.
            + QCoreApplication::translate(
                "ImportDialog", "; it was asked to stop and may still do so: start it again if it "
                                "stopped"));
        break;
    case Status::DeleteFailed:
        lines.append(QCoreApplication::translate("ImportDialog", "%1: delete failed - %2")
                         .arg(serviceName, runDetail(result.failedRun))
                     + restartText(result));
        break;
    case Status::MarkedForDeletion:
        lines.append(QCoreApplication::translate(
                         "ImportDialog",
                         "%1: marked for deletion, not created - another program holds the "
                         "service open (the Services console, for example), so Windows removes "
                         "it only once that program lets go of it; close it and install again, "
                         "or restore the service from the backup file")
                         .arg(serviceName));
        break;
    case Status::StopRefused:
        lines.append(QCoreApplication::translate(
                         "ImportDialog", "%1: stop failed - %2; the service was left as it was")
                         .arg(serviceName, runDetail(result.failedRun)));
        break;
    case Status::CreatedWithoutSettings:
        lines.append(
            QCoreApplication::translate(
                "ImportDialog", "%1: created, but its further settings were not applied - %2")
                .arg(serviceName, runDetail(result.failedRun)));
        break;
    case Status::CreateFailed: {
        QString line = QCoreApplication::translate("ImportDialog", "%1: create failed - %2")
                           .arg(serviceName, runDetail(result.failedRun));
        // A restore that was not tried adds nothing, so a new service whose create failed shows
        // only the create error.
        if (result.restore == ServiceInstaller::Result::Restore::Restored) {
            line +=
                QCoreApplication::translate("ImportDialog", "; the previous service was restored");
        } else if (result.restore == ServiceInstaller::Result::Restore::Failed) {
            line += QCoreApplication::translate("ImportDialog",
                                                "; restoring the previous service failed at "
                                                "step %1 - %2")
                        .arg(result.failedRestoreStep.stepName,
                             runDetail(result.failedRestoreStep.run));
        }
        line += restartText(result);
        // restartText has already appended nothing for AwaitsPassword, so this note is the only
        // word on the restart. The else branch covers a service restored with a password account
        // that was not running before.
        if (result.restart == ServiceInstaller::Result::Restart::AwaitsPassword) {
            line += QCoreApplication::translate("ImportDialog",
                                                "; a restore cannot bring back the password of "
                                                "its account %1, so the service, which was "
                                                "running before, was not started: enter the "
                                                "password, then start it")
                        .arg(result.accountWithoutPassword);
        } else if (!result.accountWithoutPassword.isEmpty()) {
            line += QCoreApplication::translate("ImportDialog",
                                                "; a restore cannot bring back the password of "
                                                "its account %1: enter it again before the "
                                                "service is started")
                        .arg(result.accountWithoutPassword);
        }
        lines.append(line);
        break;
    }
    }
    // Follow-up steps that failed after a successful create come after the main line, in the order
    // they ran.
    for (const ServiceInstaller::FailedStep &step : result.failedFollowUps) {
        lines.append(QCoreApplication::translate("ImportDialog", "%1: %2 failed - %3")
                         .arg(serviceName, step.stepName, runDetail(step.run)));
    }
    return lines;
}

// Sections appear in a fixed order: the count, the services left alone by a cancel, the errors,
// and the backup path. Each section after the count appears only when it is non-empty, set off by
// a blank line. For example, 3 of 5 installed with two error lines and no backup gives the count
// line followed by "Errors:" and the two lines.
QString summary(int installed, int total, const QStringList &errorLines, const QString &backupPath,
                const QStringList &notTouched)
{
    QString text =
        QCoreApplication::translate("ImportDialog", "%1 of %2 services installed successfully.")
            .arg(installed)
            .arg(total);
    if (!notTouched.isEmpty()) {
        text += QCoreApplication::translate(
                    "ImportDialog",
                    "\n\nThe installation was cancelled. These services were not touched:\n%1")
                    .arg(notTouched.join(u'\n'));
    }
    if (!errorLines.isEmpty()) {
        text += QCoreApplication::translate("ImportDialog", "\n\nErrors:\n%1")
                    .arg(errorLines.join(u'\n'));
    }
    if (!backupPath.isEmpty()) {
        text += QCoreApplication::translate(
                    "ImportDialog",
                    "\n\nThe previous configuration of the replaced services was saved to:\n%1")
                    .arg(QDir::toNativeSeparators(backupPath));
    }
    return text;
}

} // namespace InstallReport
