// The test file reader: any bytes either read as a test of either kind or fail with a
// message that names the file; a test that reads is written again and reads back the
// same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "testfile/test_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto read = hexopal::parseSavedTest({data, size}, "fuzz.json");
    if (!read) {
        if (read.error().message.rfind("Test file fuzz.json", 0) != 0)
            std::abort();
        return 0;
    }
    const std::string text = hexopal::testFileText(*read);
    const auto again = hexopal::parseSavedTest({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                                               "again.json");
    if (!again || !(*again == *read))
        std::abort();
    return 0;
}
