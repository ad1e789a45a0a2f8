/*
 * Registers the service by plain pointer, so the destructor withdraws it before the member that
 * owns it goes.
 */
#include "FuzzHost.h"

#include "qefaLib/BusinessService.h"

FuzzHost::FuzzHost(const FuzzDatabase& database, const QString& operatorName)
    : m_service(database.login(operatorName))
{
    registerBusinessService(m_service.get());
    setCurrentUserID(m_service->operatorId().value_or(0));
}

FuzzHost::~FuzzHost()
{
    registerBusinessService(nullptr);
    setCurrentUserID(0);
}
