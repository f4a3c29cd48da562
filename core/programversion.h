// The version shown in the window title and the About box.
#pragma once

inline constexpr char programVersion[] = "2.0.0";
