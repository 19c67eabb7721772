/*
 * Translates the platform's stop signal into the run's own Stop values, whenever the run asks.
 */
#include "command_observer.h"

#include "platform_process.h"

namespace kuravel::cli {

RunObserver::Stop CommandObserver::stopRequested() {
    switch (platform::stopSignalReceived()) {
        case platform::StopSignal::kNone:
            return Stop::kNone;
        case platform::StopSignal::kHangUp:
            return Stop::kHangUp;
        case platform::StopSignal::kInterrupt:
            return Stop::kInterrupt;
        case platform::StopSignal::kTerminate:
            return Stop::kTerminate;
    }
    // Reached just for a value outside the cases; having no default lets compilers warn about an
    // unhandled enumerator.
    return Stop::kNone;
}

}  // namespace kuravel::cli
