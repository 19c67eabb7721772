#pragma once

// The ids of the program's resources, for the resource script and the code.
#define KURAVEL_MAIN_ICON 1
