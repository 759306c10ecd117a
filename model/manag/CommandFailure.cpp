/*
 * Chooses the wording by the exception's dynamic type, testing the program's own error first and
 * falling back to the library's what() text.
 */
#include "model/manag/CommandFailure.h"

#include <new>

#include "platform/ErrDetailLog.h"

std::string CommandFailureReason(const std::exception& error) {
    if (const auto* err = dynamic_cast<const Err*>(&error)) return LogDetailAndGetMessage(*err);
    if (dynamic_cast<const std::bad_alloc*>(&error)) return kNoMemoryReason;
    return std::string(kInternalFaultReason) + error.what();
}
