// ErrDetailLog: an error's message on its way to the user, its detail (DetailedErr) written
// to the standard error output beside it for whoever looks into the failure.
#pragma once

#include <string>

#include "platform/Err.h"

// Writes "ZKV: <message> (<detail>)" to the standard error output when `error` carries a
// detail, and returns the message for showing to the user now.
std::string LogDetailAndGetMessage(const Err& error);
