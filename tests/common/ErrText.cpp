/*
 * Runs a call and turns a thrown Err into its message; exceptions of other types pass through.
 */
#include "common/ErrText.h"

#include "platform/Err.h"

std::string ErrText(const std::function<void()>& call) {
    try {
        call();
    } catch (const Err& e) {
        return e.Message();
    }
    return "";
}
