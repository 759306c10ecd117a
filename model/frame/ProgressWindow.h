// ProgressWindow: a progress window of a long operation, open while the object lives. The
// frame supplies its own windows; without them the host's generic window stands in.
#pragma once

#include <memory>
#include <string>

inline constexpr const char* kCalcProgressTitle = "Расчет";
inline constexpr const char* kSaveProgressTitle = "Сохранение файла";

class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // A position in 0..maximum of the window (windows without a bar ignore it).
    virtual void Step(int position) = 0;
};

// The host's progress window with this title and range, ended when the object goes.
std::unique_ptr<ProgressWindow> HostProgressWindow(const std::string& title, int maximum);
