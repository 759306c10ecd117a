// Status: the outcome of a drawing-layer call. Drawing never throws; a failing call
// returns its status and the Graphics keeps the last failure for GetLastStatus.
#pragma once

enum class Status {
    Ok = 0,
    GenericError,
    InvalidParameter,  // bad argument (too few points, unknown dash style, null image, ...)
    WrongState,        // the Graphics has no surface to draw on
    ValueOverflow,     // a coordinate beyond the device reach, or not a number: nothing drawn
};
