// The profile's ID lists ("1,4,9") and text lists, as read back from a stored profile: decode,
// encode again, and decode the encoding to the same list.
#include <cstdlib>

#include "FuzzCommon.h"
#include "profile/Func.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::string text = fuzz::Text(data, size);
    std::vector<int> ids = Func::DecodeIds(text);
    if (Func::DecodeIds(Func::EncodeIds(ids)) != ids) std::abort();
    std::vector<std::string> list = Func::SplitText(text);
    (void)Func::JoinText(list);
    return 0;
}
