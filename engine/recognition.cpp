#include "recognition.h"

// Work in progress.
