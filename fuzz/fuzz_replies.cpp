// One reply fuzz target per command family; VELMARIN_REPLY_FAMILY names it.
#include "ReplyFuzzInput.h"

#include <QLoggingCategory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every refused reply is logged; millions of lines say nothing.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    ReplyFuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    runReplyFuzzInput(ReplyFamily::VELMARIN_REPLY_FAMILY, data, size);
    return 0;
}
