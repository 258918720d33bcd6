/*
 * Supplies the default failure report, which carries the last error and leaves the kind at
 * NoCause.
 */
#include "icommunication.h"

#include "failurecause.h"

ICommunication::~ICommunication() = default;

FailureCause ICommunication::failureCause() const
{
    FailureCause cause;
    cause.error = m_error;
    return cause;
}
