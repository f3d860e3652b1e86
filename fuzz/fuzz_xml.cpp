// XML replies and data files: parse, then look up elements as a reply reader would.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/web/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::XmlDocument doc = platform::XmlDocument::Parse(text);
    for (std::string_view name : {"a", "Error", "Status", "id", "x:y"}) (void)doc.FirstText(name);
    return 0;
}
