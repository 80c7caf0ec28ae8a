#pragma once

namespace framework {

// The forms of pointer input the input controller can compute on request.
enum class InputType { Tap = 0, Swipe = 1, Joystick = 2, Swerve = 3, Hold = 4, Drag = 5 };

}  // namespace framework
