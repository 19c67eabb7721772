#include "data_file.h"

// Work in progress.
