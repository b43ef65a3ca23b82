#pragma once
// The library merge a setup leaves for the next start: General.ini
// [Merge Libraries] names a "Destination" and a "Source" library; the start-up
// merges them once and clears both keys whatever the outcome.

class QWidget;

namespace relaywright {

void RunPendingLibraryMerge(QWidget* progressOwner);

} // namespace relaywright
