#pragma once

// What tarvikctl hands back to the shell. Scripts test these numbers, so they never
// change meaning.
enum ExitCode {
    ExitSuccess = 0,
    ExitUsage = 2,      // bad command line, or a file that cannot be read or written
    ExitConnection = 3, // the line or host cannot be opened, or no device answers
    ExitDevice = 4,     // the device answered with an exception or a malformed reply
    ExitMismatch = 5,   // what was read back (or a diff) differs from what was meant
    ExitTransfer = 6,   // the firmware transfer did not complete
    ExitRefused = 7,    // a write refused before the wire: the station is read-only
    // Ctrl-C left devices of a batch out and none of those that ran failed; a failure
    // is never hidden behind it.
    ExitInterrupted = 130,
};
