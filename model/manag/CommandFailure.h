// Why a command stopped on an exception, in words for its message: the program's own
// error keeps its text; memory that could not be had and a fault inside a library are
// said in the user's language, with what to do. Free function.
#pragma once

#include <exception>
#include <string>

std::string CommandFailureReason(const std::exception& error);

inline constexpr const char* kInternalFaultReason = "Внутренняя ошибка программы: ";
