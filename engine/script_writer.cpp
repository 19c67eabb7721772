#include "script_writer.h"

namespace kuravel {

// Interim: nothing is forwarded before messages are recognised.
void WriteMessage(RunState&) {}

}  // namespace kuravel
