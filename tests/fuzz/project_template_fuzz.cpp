// The new-project template's reader over arbitrary bytes: the record decoded
// and then accepted or refused by the checks a template read runs.

#include "app/editing/project_template.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace relaywright;
    std::optional<ProjectTemplateRecord> record = DecodeProjectTemplate({data, size});
    if (!record) return 0;
    ProjectTemplateContext context;
    context.soundClassList = "-1";
    (void)ValidateProjectTemplate(*record, context);
    return 0;
}
