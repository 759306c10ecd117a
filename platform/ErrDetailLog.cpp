/*
 * Recovers the detail by casting back to DetailedErr, so a plain Err or an empty detail prints
 * nothing.
 */
#include "platform/ErrDetailLog.h"

#include <iostream>

#include "platform/ErrDetail.h"

std::string LogDetailAndGetMessage(const Err& error) {
    if (const auto* detailed = dynamic_cast<const DetailedErr*>(&error); detailed && !detailed->Detail().empty())
        std::cerr << "ZKV: " << error.Message() << " (" << detailed->Detail() << ")" << std::endl;
    return error.Message();
}
