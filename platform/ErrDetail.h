// ErrDetail: an Err whose message goes with a detail, the failing step in a library's own
// words. The detail is never shown to the user; LogDetailAndGetMessage (ErrDetailLog.h)
// writes it to the standard error output when the message is shown.
#pragma once

#include <string>
#include <utility>

#include "platform/Err.h"

class DetailedErr : public Err {
public:
    DetailedErr(const std::string& message, std::string detail) : Err(message), detail_(std::move(detail)) {}
    const std::string& Detail() const { return detail_; }

private:
    std::string detail_;
};
