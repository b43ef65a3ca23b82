// Power-point sets and transformers through the shared library: the warning
// boxes reach the program's message-box handler of platform/user.

#include "engine/rw16.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CircuitEditingExports, WarningsReachTheMessageBoxHandler)
{
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{2, 2});
    SIZELADINDEXARRAY(2, 2);
    std::vector<std::string> shown;
    // The handler holds `shown` by reference, so the previous one must be back in place before the
    // vector goes out of scope.
    const user::MessageBoxHandler previous = user::SetMessageBoxHandler([&](const user::MessageBoxRequest& r) {
        shown.push_back(r.caption.toStdString() + "|" + r.text.toStdString() + "|" + std::to_string(r.type));
        return 1;
    });
    int32_t rung = 0, column = 0;
    EXPECT_EQ(SETXFMR(6, 0, 1, 1, 1, 1, 1, 0, rung, column), 1);
    EXPECT_EQ(SETPOWERPOINTS(7, 1, 1, 1, nullptr, 1, 1, rung, column), 0);
    EXPECT_EQ(GETXFMRINDEXFROMLOCATION(1, 0, 2), 0);
    user::SetMessageBoxHandler(previous);
    // Comparing the whole vector also proves that there was exactly one box: the power-point call
    // that answered 0 raised none.
    EXPECT_EQ(shown, std::vector<std::string>{"The Relaywright|Unable to add transformer. A transformer requires three "
                                              "contingent cells. The diagram currently does not have three contingent "
                                              "empty cells for the transformer to be placed in.|48"});
    DELETEPOWERPOINTSET(1, 0);
    EXPECT_EQ(GETUBPOWERPOINT(), 0);
    EXPECT_EQ(GETCONNECTINGLINESTATUS(0x35, 1), 5);
    // The engine's tables outlive the test within the process, so the sizes go back to 0 for
    // whatever test runs next.
    SIZELADINDEXARRAY(0, 0);
    SETDLLDIAGRAMSIZESTRUCTURE(rw::DIAGRAMSIZE{0, 0});
}
