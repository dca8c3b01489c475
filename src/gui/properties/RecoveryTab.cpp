/*
 * Shows a service's recovery settings: an action each for the first, second and later failures,
 * one shared restart delay in whole minutes, the reset period, and the failure program and reboot
 * message. The tab keeps what the service stored next to what the spin boxes first showed. writeTo
 * returns the stored reset days and the three separate stored delays unless the user changed the
 * matching spin box. That way, delays that are not whole minutes, or that differ between actions,
 * are not rewritten merely because the dialog was opened and accepted. The action choices,
 * program, parameters and reboot message are always taken from the widgets.
 */
#include "properties/RecoveryTab.h"

#include "FileDialog.h"
#include "ServiceInfo.h"
#include "properties/ChoiceList.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int MillisecondsPerMinute = 60000;

} // namespace

RecoveryTab::RecoveryTab(const ServiceInfo &service, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(tr("Select the action to perform when a service failure occurs."), this));

    auto *form = new QFormLayout;
    m_firstCombo = ChoiceList::recoveryActions(service.firstFailure.type, this);
    m_firstCombo->setObjectName(QStringLiteral("firstFailureCombo"));
    form->addRow(tr("First failure:"), m_firstCombo);
    m_secondCombo = ChoiceList::recoveryActions(service.secondFailure.type, this);
    m_secondCombo->setObjectName(QStringLiteral("secondFailureCombo"));
    form->addRow(tr("Second failure:"), m_secondCombo);
    m_subsequentCombo = ChoiceList::recoveryActions(service.subsequentFailure.type, this);
    m_subsequentCombo->setObjectName(QStringLiteral("subsequentFailureCombo"));
    form->addRow(tr("Subsequent failures:"), m_subsequentCombo);

    m_resetDaysSpin = new QSpinBox(this);
    m_resetDaysSpin->setObjectName(QStringLiteral("resetDaysSpin"));
    m_resetDaysSpin->setRange(0, 9999);
    m_resetDaysSpin->setSuffix(tr(" days"));
    m_resetDaysSpin->setValue(service.failureResetDays);
    // The shown value can differ from the stored one when the spin box clamps it to 0..9999; for
    // example, a stored 12000 shows as 9999. writeTo compares against the shown value so that
    // clamping alone changes nothing.
    m_shownResetDays = m_resetDaysSpin->value();
    m_storedResetDays = service.failureResetDays;
    form->addRow(tr("Reset fail count after:"), m_resetDaysSpin);

    m_restartMinutesSpin = new QSpinBox(this);
    m_restartMinutesSpin->setObjectName(QStringLiteral("restartMinutesSpin"));
    m_restartMinutesSpin->setRange(0, 99999);
    m_restartMinutesSpin->setSuffix(tr(" minute(s)"));
    // Only the first failure's delay is shown, truncated to whole minutes and clamped to 0..99999:
    // 90000 ms shows as 1 minute.
    m_restartMinutesSpin->setValue(service.firstFailure.delayMs / MillisecondsPerMinute);
    m_shownRestartMinutes = m_restartMinutesSpin->value();
    // All three stored delays are kept, because one spin box cannot show them.
    m_storedDelaysMs[0] = service.firstFailure.delayMs;
    m_storedDelaysMs[1] = service.secondFailure.delayMs;
    m_storedDelaysMs[2] = service.subsequentFailure.delayMs;
    form->addRow(tr("Restart service after:"), m_restartMinutesSpin);
    layout->addLayout(form);

    auto *programGroup = new QGroupBox(tr("Run program"), this);
    auto *programForm = new QFormLayout(programGroup);
    m_programEdit = new QLineEdit(service.failureCommand, programGroup);
    m_programEdit->setObjectName(QStringLiteral("programEdit"));
    auto *browse = new QPushButton(tr("Browse..."), programGroup);
    browse->setObjectName(QStringLiteral("browseProgramButton"));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = FileDialog::getOpenFileName(this, tr("Select Program"),
                                                         tr("Executables (*.exe);;All Files (*)"));
        if (!file.isEmpty())
            m_programEdit->setText(file);
    });
    auto *programRow = new QHBoxLayout;
    programRow->addWidget(m_programEdit);
    programRow->addWidget(browse);
    programForm->addRow(tr("Program:"), programRow);
    m_paramsEdit = new QLineEdit(service.failureCommandParams, programGroup);
    m_paramsEdit->setObjectName(QStringLiteral("programParamsEdit"));
    programForm->addRow(tr("Command line parameters:"), m_paramsEdit);
    layout->addWidget(programGroup);

    auto *rebootForm = new QFormLayout;
    m_rebootMessageEdit = new QLineEdit(service.failureRebootMessage, this);
    m_rebootMessageEdit->setObjectName(QStringLiteral("rebootMessageEdit"));
    rebootForm->addRow(tr("Reboot message:"), m_rebootMessageEdit);
    layout->addLayout(rebootForm);
    layout->addStretch();
}

void RecoveryTab::writeTo(ServiceInfo &service) const
{
    // Any change to the minutes gives all three actions the same new delay. Otherwise each action
    // keeps its stored delay, so 90000 ms stays 90000 rather than becoming 60000.
    const bool delayChanged = m_restartMinutesSpin->value() != m_shownRestartMinutes;
    const int delayMs = delayMsFromMinutes(m_restartMinutesSpin->value());
    auto delay = [&](int action) {
        return delayChanged ? delayMs : m_storedDelaysMs[action];
    };
    // Reset days follow the same rule: the stored value is kept unless the spin box was changed.
    service.failureResetDays =
        m_resetDaysSpin->value() != m_shownResetDays ? m_resetDaysSpin->value() : m_storedResetDays;
    service.firstFailure = {ChoiceList::recoveryActionType(m_firstCombo), delay(0)};
    service.secondFailure = {ChoiceList::recoveryActionType(m_secondCombo), delay(1)};
    service.subsequentFailure = {ChoiceList::recoveryActionType(m_subsequentCombo), delay(2)};
    service.failureCommand = m_programEdit->text();
    service.failureCommandParams = m_paramsEdit->text();
    service.failureRebootMessage = m_rebootMessageEdit->text();
}

// Bounds the minutes so that the product fits in an int. maxMinutes is 2147483647 / 60000 = 35791,
// so 99999 minutes becomes 35791 * 60000 = 2147460000 ms, and a negative input becomes 0.
int RecoveryTab::delayMsFromMinutes(int minutes)
{
    constexpr int maxMinutes = std::numeric_limits<int>::max() / MillisecondsPerMinute;
    return qBound(0, minutes, maxMinutes) * MillisecondsPerMinute;
}
