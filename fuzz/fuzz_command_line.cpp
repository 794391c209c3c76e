// The command line: the input split at NUL bytes into arguments, parsed and checked.
#include "FuzzCommon.h"
#include "game/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string cur;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(cur);
            cur.clear();
        } else {
            cur += char(data[i]);
        }
    }
    if (!cur.empty()) args.push_back(cur);
    CommandLine cl;
    std::string error;
    if (ParseCommandLine(args, cl, error) == ParseOutcome::Run)
        (void)ValidateCommandLine(cl, error);
    return 0;
}
