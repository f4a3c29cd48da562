// The version shown in the window title and the About box.
#pragma once

extern const char programVersion[];
