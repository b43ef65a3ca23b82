#pragma once
// The pauses of the calling thread, counted: every wait the file code makes
// (its polls of a lock or of a file being saved) goes through nanosleep,
// which this suite interposes. A test that something waits for nothing
// compares the count before and after, whatever the machine's speed.

namespace testing_support {

long pausesOfThisThread();
// While set, every pause of this process is counted but takes no time: for
// waits a test ends by other means (a gate that answers a wait's next round
// at once).
void setPausesInstant(bool instant);

} // namespace testing_support
