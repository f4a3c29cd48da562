#include "core/programversion.h"

// The build defines VARNIK_VERSION from the version in project(), so that it is set in one place.
const char programVersion[] = VARNIK_VERSION;
