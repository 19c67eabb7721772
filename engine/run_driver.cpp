#include "run_driver.h"

// Work in progress.
