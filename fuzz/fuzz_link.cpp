#include "LinkFuzzInput.h"

#include <QLoggingCategory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The reply check logs every mismatch; millions of lines say nothing.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    runLinkFuzzInput(data, size);
    return 0;
}
