// Any bytes as a count text: the reader must agree with strtol (base 0, saturated to 32 bits)
// and read nothing outside the text, which the address sanitizer watches.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "count_text.hpp"
#include "plain_models.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact-size copy, so that a read past the text's end is caught.
    const auto text = std::make_unique<char[]>(size);
    std::memcpy(text.get(), data, size);
    const std::int32_t fast = reckon::cli::read_count(std::string_view(text.get(), size));
    const std::int32_t plain = reckon::plain::count(std::string(text.get(), size));
    if (fast != plain) {
        std::abort();
    }
    return 0;
}
