// Reads arbitrary bytes as comma-separated text, from memory and from a stream. Both ways
// must agree; a success is a table of finite numbers whose columns are equally long with a
// name each, and a failure leaves the table empty with a message that names where.
#include <vrk07/views/CsvData.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CCsvData fromText;
    const bool ok = fromText.ReadText(text, "fuzz");
    if (ok) {
        if (fromText.GetColumnCount() < 1 || !fromText.GetError().empty() ||
            static_cast<int>(fromText.GetNames().size()) != fromText.GetColumnCount()) {
            std::abort();
        }
        for (int c = 0; c < fromText.GetColumnCount(); ++c) {
            const auto& column = fromText.GetColumn(c);
            if (static_cast<int>(column.size()) != fromText.GetRowCount()) {
                std::abort();
            }
            for (double v : column) {
                if (!std::isfinite(v)) {
                    std::abort();
                }
            }
        }
    } else if (fromText.GetColumnCount() != 0 || fromText.GetError().empty()) {
        std::abort();
    }

    std::FILE* stream = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : nullptr;
    if (stream != nullptr) {
        CCsvData fromStream;
        const bool streamed = fromStream.ReadStream(stream, "fuzz");
        std::fclose(stream);
        if (streamed != ok || fromStream.GetError() != fromText.GetError() ||
            fromStream.GetRowCount() != fromText.GetRowCount() ||
            fromStream.GetColumnCount() != fromText.GetColumnCount()) {
            std::abort();
        }
    }
    return 0;
}
