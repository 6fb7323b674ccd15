// libFuzzer harness: a location text, then the bytes that choose the edits,
// through the location reader, writer and edit mapping, each held against a
// slow reference. The checks are a library of their own (checks/), so the
// replay test runs them without libFuzzer.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "LocationChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string violation = fuzzcheck::CheckLocationInput(data, size);
    if (!violation.empty()) {
        std::fprintf(stderr, "violation: %s\n", violation.c_str());
        std::abort();
    }
    return 0;
}
