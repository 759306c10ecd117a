// Err: the program's one exception type. Layers below the commands throw it with a
// fixed message text; the command that started the work catches it and shows the text.
#pragma once

#include <stdexcept>
#include <string>

class Err : public std::runtime_error {
public:
    explicit Err(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// What a message says when memory could not be had, wherever the failure is met.
inline constexpr const char* kNoMemoryReason = "Не хватает памяти: закройте другие программы и повторите команду.";
