// Remote settings: a downloaded record through the settings reader (FileData), and its address
// lists through the splitter.
#include "FuzzCommon.h"
#include "services/FileData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::string text = fuzz::Text(data, size);
    FileData d;
    std::string error;
    if (FileData::Parse(text, d, error) && d.videoUrl) (void)SplitAddresses(*d.videoUrl);
    (void)SplitAddresses(text);
    return 0;
}
