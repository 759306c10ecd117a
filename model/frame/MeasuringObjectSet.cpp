#include "model/frame/MeasuringObjectSet.h"

#include <utility>

namespace {

std::function<void()>& MeasuringObjectSetHandler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

void SetMeasuringObjectSetHandler(std::function<void()> handler) { MeasuringObjectSetHandler() = std::move(handler); }

void NotifyMeasuringObjectSet() {
    // A copy: the handler may replace itself (the dialog it calls may close).
    if (std::function<void()> handler = MeasuringObjectSetHandler()) handler();
}
