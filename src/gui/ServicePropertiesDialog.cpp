/*
 * Shows one service's settings in five tabs and hands the edited record back only through a
 * three-way merge. The constructor keeps the service as given in m_original. After the tabs are
 * built, it reads the widgets back into m_shown, which is what the tabs actually display. writeTo
 * reads the widgets again and lets UntouchedFields::merge weigh that against m_shown and
 * m_original, so that only the user's edits need to differ from the stored record.
 */
#include "ServicePropertiesDialog.h"

#include "MessageBox.h"
#include "ServiceInfo.h"
#include "UntouchedFields.h"
#include "properties/AdvancedTab.h"
#include "properties/DependenciesTab.h"
#include "properties/GeneralTab.h"
#include "properties/LogOnTab.h"
#include "properties/RecoveryTab.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

ServicePropertiesDialog::ServicePropertiesDialog(const ServiceInfo &service, QWidget *parent)
    : QDialog(parent)
    , m_original(service)
{
    setObjectName(QStringLiteral("servicePropertiesDialog"));
    const QString shownName =
        service.displayName.isEmpty() ? service.serviceName : service.displayName;
    setWindowTitle(tr("Properties of \"%1\"").arg(shownName));
    resize(440, 420);

    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("propertyTabs"));
    m_general = new GeneralTab(service, tabs);
    m_logOn = new LogOnTab(service, tabs);
    m_recovery = new RecoveryTab(service, tabs);
    m_dependencies = new DependenciesTab(service, tabs);
    m_advanced = new AdvancedTab(service, tabs);
    tabs->addTab(m_general, tr("General"));
    tabs->addTab(m_logOn, tr("Log On"));
    tabs->addTab(m_recovery, tr("Recovery"));
    tabs->addTab(m_dependencies, tr("Dependencies"));
    tabs->addTab(m_advanced, tr("Advanced"));
    tabs->setCurrentIndex(0);
    layout->addWidget(tabs);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ServicePropertiesDialog::checkAndAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    m_shown = service;
    // Read back after construction because a widget may not hold a value exactly as stored; later
    // reads are compared with this, not with the service as given.
    readWidgets(m_shown);
}

void ServicePropertiesDialog::writeTo(ServiceInfo &service) const
{
    // Starts from the caller's record so that fields no tab writes keep their values.
    ServiceInfo edited = service;
    readWidgets(edited);
    service = UntouchedFields::merge(m_original, m_shown, edited);
}

// Each tab writes its own fields. If two tabs wrote the same field, the later one in this order
// would win.
void ServicePropertiesDialog::readWidgets(ServiceInfo &service) const
{
    m_general->writeTo(service);
    m_logOn->writeTo(service);
    m_recovery->writeTo(service);
    m_dependencies->writeTo(service);
    m_advanced->writeTo(service);
}

// Only the service name and the executable path are checked. On failure a warning is shown and the
// dialog stays open with its edits.
void ServicePropertiesDialog::checkAndAccept()
{
    if (m_general->serviceName().isEmpty()) {
        MessageBox::warning(this, tr("Validation"), tr("Service name must not be empty."));
        return;
    }
    if (m_general->binaryPath().isEmpty()) {
        MessageBox::warning(this, tr("Validation"), tr("Path to executable must not be empty."));
        return;
    }
    accept();
}
