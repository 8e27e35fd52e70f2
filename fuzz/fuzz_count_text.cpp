// Any bytes as a count text: the reader must agree with strtol (base 0, saturated to 32 bits)
// and read nothing outside the text, which the address sanitizer watches. The same bytes as the
// count text of a piece, for the filter's reader of common pieces: a piece that it takes must
// end at the text's first line feed and have the count that the general reader gives.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common_piece.hpp"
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

    // Digits after the text, as a next line could have them, within the bytes that the
    // common piece's reader looks at.
    using reckon::cli::count_offset;
    std::string piece = std::string(count_offset, 'A') + std::string(text.get(), size) +
                        std::string(reckon::cli::common_piece_reach, '7');
    const reckon::cli::common_piece common = reckon::cli::read_common_piece(piece.data());
    if (common.size != 0) {
        const std::size_t line_feed = piece.find('\n', count_offset);
        if (line_feed == std::string::npos || common.size != line_feed + 1 ||
            common.minutes != reckon::cli::read_count(std::string_view(
                                  piece.data() + count_offset, common.size - count_offset))) {
            std::abort();
        }
    }
    return 0;
}
