// ErrDetail: an Err whose message goes with a detail, the failing step in a library's own
// words. The detail is never shown to the user; it goes to the standard error output when
// the message is shown, for whoever looks into the failure.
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

// The message of `error` for showing to the user now; a detail it carries is written to the
// standard error output beside it.
std::string ShownMessage(const Err& error);
