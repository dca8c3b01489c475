/*
 * Builds the record to write back from an edited service record, one field at a time. keep() takes
 * the original value where the edited value still equals what the widgets first showed, and the
 * edited value otherwise. merge() starts from a copy of edited and applies keep() to the listed
 * text fields, both lists, the preshutdown timeout and the type of each of the three failure
 * actions; any field not listed stays as edited.
 */
#include "UntouchedFields.h"

namespace UntouchedFields {

namespace {

template<typename T>
void keep(T &result, const T &original, const T &shown, const T &edited)
{
    // Example: original "a\r\nb" shown as "a\nb" and left alone gives back "a\r\nb", while an edit
    // to "a\nc" is kept as typed.
    result = edited == shown ? original : edited;
}

} // namespace

ServiceInfo merge(const ServiceInfo &original, const ServiceInfo &shown, const ServiceInfo &edited)
{
    ServiceInfo result = edited;
    QString ServiceInfo::*const texts[] = {
        &ServiceInfo::serviceName,
        &ServiceInfo::displayName,
        &ServiceInfo::description,
        &ServiceInfo::binaryPath,
        &ServiceInfo::startType,
        &ServiceInfo::serviceType,
        &ServiceInfo::errorControl,
        &ServiceInfo::accountName,
        &ServiceInfo::failureCommand,
        &ServiceInfo::failureCommandParams,
        &ServiceInfo::failureRebootMessage,
        &ServiceInfo::loadOrderGroup,
        &ServiceInfo::sidType,
        &ServiceInfo::launchProtected,
    };
    for (QString ServiceInfo::*field : texts)
        keep(result.*field, original.*field, shown.*field, edited.*field);
    keep(result.dependencies, original.dependencies, shown.dependencies, edited.dependencies);
    keep(result.requiredPrivileges, original.requiredPrivileges, shown.requiredPrivileges,
         edited.requiredPrivileges);
    keep(result.preShutdownTimeout, original.preShutdownTimeout, shown.preShutdownTimeout,
         edited.preShutdownTimeout);
    FailureAction ServiceInfo::*const actions[] = {
        &ServiceInfo::firstFailure, &ServiceInfo::secondFailure, &ServiceInfo::subsequentFailure};
    for (FailureAction ServiceInfo::*action : actions) {
        keep((result.*action).type, (original.*action).type, (shown.*action).type,
             (edited.*action).type);
    }
    return result;
}

} // namespace UntouchedFields
