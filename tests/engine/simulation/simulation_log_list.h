#pragma once
// The simulation log (log 0) written into a list box in memory, for the tests
// that read what a run logged. The list is log 0's while the object lives.

#include "engine/rw16.h"
#include "platform/user/standard_windows.h"
#include "platform/user/user.h"

#include <memory>
#include <string>
#include <vector>

namespace log_test {

class SimulationLogList {
public:
    SimulationLogList() : list_(std::make_shared<user::MemoryListBox>()), id_(user::RegisterWindow(list_))
    {
        SETLOGHWNDS(0, id_, 0);
        SETLOGMAXLINES(0, 100);
    }
    ~SimulationLogList()
    {
        SETLOGHWNDS(0, 0, 0);
        user::UnregisterWindow(id_);
    }
    SimulationLogList(const SimulationLogList&) = delete;
    SimulationLogList& operator=(const SimulationLogList&) = delete;

    // The lines oldest first (the list box shows the newest at the top).
    std::vector<std::string> lines() const
    {
        std::vector<std::string> lines;
        for (auto it = list_->lines.crbegin(); it != list_->lines.crend(); ++it) lines.push_back(it->toStdString());
        return lines;
    }
    void clear() { list_->lines.clear(); }

private:
    std::shared_ptr<user::MemoryListBox> list_;
    user::HWND id_;
};

} // namespace log_test
