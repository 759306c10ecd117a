// ErrText: the message of the Err a call throws.
#pragma once

#include <functional>
#include <string>

// The message of the Err `call` throws; empty when it throws none.
std::string ErrText(const std::function<void()>& call);
