/*
 * Translates the stop signal that the platform layer has recorded into the two forms needed: a
 * Stop for the run, which asks while it works, and an exit status for main once a run has thrown.
 * Neither function keeps a copy.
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
    return Stop::kNone;
}

ExitCode StoppedExitCode() {
    switch (platform::stopSignalReceived()) {
        case platform::StopSignal::kNone:
            // Ends in kDone, which main reads as "no stop" and so uses the error's own status.
            break;
        case platform::StopSignal::kHangUp:
            return ExitCodeOf(Failure::kStoppedByHangUp);
        case platform::StopSignal::kInterrupt:
            return ExitCodeOf(Failure::kStoppedByInterrupt);
        case platform::StopSignal::kTerminate:
            return ExitCodeOf(Failure::kStoppedByTerminate);
    }
    return ExitCode::kDone;
}

}  // namespace kuravel::cli
