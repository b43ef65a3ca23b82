// The diagram file reader over arbitrary bytes (without extracting documents
// or pictures, so a run touches no file).

#include "engine/model/diagram_file.h"
#include "platform/user/user.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The reader's notices (a damaged picture range) are answered as the
    // program's dialog answers them, without a word: logged, they were a line
    // for every sixth input and a twentieth of the target's time.
    user::SetMessageBoxHandler([](const user::MessageBoxRequest&) { return user::IDOK; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rw16::loadDiagramImage({data, size});
    return 0;
}
