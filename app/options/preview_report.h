#pragma once
// What a run of the file preview helper (rw16pv) prints for the preview pane:
// "kind <n>", then "message <percent-encoded text>" lines; other lines are
// ignored.

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

namespace relaywright {

struct HelperReport {
    int32_t kind = 0;
    std::vector<std::string> messages;
};
HelperReport readHelperReport(const QByteArray& output);

} // namespace relaywright
