// LocaleGuard: switches the process locale for one test (LC_ALL) and restores the
// previous one when it goes out of scope. Tests use it to prove that number text does
// not follow a comma-decimal locale.
#pragma once

#include <clocale>
#include <string>

class LocaleGuard {
public:
    explicit LocaleGuard(const char* name) {
        const char* current = std::setlocale(LC_ALL, nullptr);
        saved_ = current ? current : "C";
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~LocaleGuard() { std::setlocale(LC_ALL, saved_.c_str()); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

    // False when the locale is not installed on this machine.
    bool Active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

// The locales number tests run under: C and a comma-decimal one.
inline const char* const kNumberTestLocales[] = {"C", "ru_RU.UTF-8"};
