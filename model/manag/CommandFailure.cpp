#include "model/manag/CommandFailure.h"

#include <new>

#include "platform/Err.h"

std::string CommandFailureReason(const std::exception& error) {
    if (dynamic_cast<const Err*>(&error)) return error.what();
    if (dynamic_cast<const std::bad_alloc*>(&error)) return kNoMemoryReason;
    return std::string(kInternalFaultReason) + error.what();
}
