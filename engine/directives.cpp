#include "directives.h"

// Work in progress.
