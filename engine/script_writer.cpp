#include "script_writer.h"

// Work in progress.
